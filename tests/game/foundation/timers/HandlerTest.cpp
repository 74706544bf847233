/*
 * Checks the timing of Handler's delays, waits and pause gate by stepping an engine whose clock
 * moves only when a test asks for frames. A routine either runs on the host's behaviour or is
 * awaited from a task, while the fire-and-forget form needs neither. Each test starts its waits,
 * steps a counted number of frames and checks just before and just after the due frame. The pause
 * gate follows the game manager's state, which the fixture creates anew for each test.
 */
#include "game/foundation/timers/Handler.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/timers/FrameUpdate.h"
#include "runtime/async/CoroutineAwaiter.h"
#include "runtime/async/OrvanSyncContext.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game::test {
namespace {

using Components::Handler;
using runtime::CoroutineExtensions::GetAwaiter;

// Frames of an eighth of a second add up exactly.
constexpr double kFrame = 0.125;

// Exists to own coroutines; the engine needs a behaviour to run them on, and destroying its object
// ends them.
class Host : public engine::Behaviour {};

// An engine on a manual clock with the game manager's hub, whose state is the pause gate's.
struct HandlerTest : ::testing::Test {
    engine::ScopedTempDataDir dataDir;
    engine::Engine engine;
    GameManager* manager = nullptr;
    Host* host = nullptr;
    void SetUp() override {
        runtime::SyncContextUtil::Install();
        runtime::OrvanSyncContext::Install();
        manager = GameManager::CreateHub();
        engine.Step(kFrame); // the hub's first frame
        host = engine::SceneObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        // The two contexts are taken down in the reverse order of their installation.
        runtime::OrvanSyncContext::Reset();
        runtime::SyncContextUtil::Reset();
    }
    void Frames(int n) { engine.StepFrames(n, kFrame); }
};

// The routine is taken by value and moved into the awaiter, so the caller keeps nothing alive. The
// flag behind `done` must outlive the task, which writes to it after the await resumes.
engine::Task<void> AwaitRoutine(engine::Routine routine, bool* done) {
    co_await GetAwaiter(std::move(routine));
    *done = true;
}

TEST_F(HandlerTest, DelaysOfNothingEndAtTheirFirstStep) {
    for (float seconds : {0.0f, -1.0f}) {
        SCOPED_TRACE(seconds);
        // False from the very first MoveNext means the routine finished without yielding, so it
        // costs no frame.
        EXPECT_FALSE(Handler::Delay(seconds).MoveNext());
        EXPECT_FALSE(Handler::DelayScaled(seconds).MoveNext());
    }
    bool ran = false;
    Handler::Delay(0.0f, [&] { ran = true; });
    // No frame has been stepped, so the action must have run inside the Delay call.
    EXPECT_TRUE(ran);
}

TEST_F(HandlerTest, UnscaledDelaysRunThroughAPauseAndScaledOnesWait) {
    // With a scale of 0 scaled time stands still, while each stepped frame still adds 0.125 s of
    // real time.
    engine.SetTimeScale(0);
    bool unscaled = false, awaited = false, fired = false, duration = false;
    auto scaled = host->StartCoroutine(Handler::DelayScaled(0.5f));
    host->StartCoroutine(Handler::DoDelayForDuration(0.5f, [&] { duration = true; }));
    auto real = host->StartCoroutine(Handler::Delay(0.5f));
    auto task = AwaitRoutine(Handler::Delay(0.5f), &awaited);
    Handler::Delay(0.5f, [&] { fired = true; });
    // Sampled before any frame, to show that a delay of 0.5 s does not end in the step
    // StartCoroutine runs.
    unscaled = !real.IsRunning();
    EXPECT_FALSE(unscaled);

    // Three frames are 0.375 s, still short of 0.5 s.
    Frames(3);
    EXPECT_TRUE(real.IsRunning());
    EXPECT_FALSE(awaited);
    Frames(1); // half a second of real time
    EXPECT_FALSE(real.IsRunning());
    EXPECT_TRUE(awaited);
    EXPECT_TRUE(fired);

    // Another 2.5 s of real time pass, yet the scaled waits have gained nothing.
    Frames(20);
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_FALSE(duration);
    // The scaled waits begin to count here: 0.375 s after three frames, 0.5 s after the fourth.
    engine.SetTimeScale(1);
    Frames(3);
    EXPECT_TRUE(scaled.IsRunning());
    Frames(1);
    EXPECT_FALSE(scaled.IsRunning());
    EXPECT_TRUE(duration);
}

TEST_F(HandlerTest, TheFireAndForgetActionOutlivesTheCallersObjects) {
    bool fired = false;
    Handler::Delay(0.25f, [&] { fired = true; });
    // The delay was never tied to the host, so it still comes due after two frames of 0.125 s.
    engine::Object::Destroy(host->gameObject());
    Frames(2);
    EXPECT_TRUE(fired);
}

TEST_F(HandlerTest, AFailingFireAndForgetActionIsLogged) {
    // The capture must be in place before the frame in which the action throws.
    engine::ConsoleCapture console;
    Handler::Delay(0.125f, [] { throw std::runtime_error("late failure"); });
    Frames(2);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "late failure"));
}

TEST_F(HandlerTest, ThePauseGateCompletesInTheNextUnpausedUpdate) {
    // Read before the gate is made, so the later equality shows that its whole life leaves the
    // pool's size unchanged.
    const int pooled = AsyncSemaphore::PooledCount();
    auto gate = Handler::WaitingNoPause();
    EXPECT_FALSE(gate->IsCompleted()) << "never inside the call";
    Frames(1);
    EXPECT_TRUE(gate->IsCompleted());
    EXPECT_EQ(AsyncSemaphore::PooledCount(), pooled);

    manager->State = GameState::PAUSE;
    int resumed = 0;
    auto paused = Handler::WaitingNoPause();
    paused->Listen([&] { ++resumed; });
    Frames(10);
    EXPECT_EQ(resumed, 0);
    manager->State = GameState::VICTORY; // any state but PAUSE opens it
    // Changing the state calls no listener by itself; the gate looks at it in the next frame's
    // update.
    EXPECT_EQ(resumed, 0);
    Frames(1);
    EXPECT_EQ(resumed, 1);
    // Both gates have opened, so neither may leave a per-frame update behind.
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);
}

TEST_F(HandlerTest, ThePauseGateOpensAtOnceWithoutAGameManager) {
    // Immediate destruction is needed because no frame is stepped before the gate is asked for.
    engine::Object::DestroyImmediate(manager->gameObject());
    ASSERT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(Handler::WaitingNoPause()->IsCompleted());
}

TEST_F(HandlerTest, ScaledWaitThenTheRoutineTheFollowUpAnswers) {
    int calls = 0;
    bool inner = false;
    // The follow-up returns a routine, which the delay then runs to its end before ending itself.
    // The delay is due at frame 2 and the inner action at frame 4; one more frame is allowed for
    // the outer routine to finish.
    auto withNext = host->StartCoroutine(Handler::Delay(0.25f, [&]() -> engine::Routine {
        ++calls;
        return Handler::DoDelayForFrame(2, [&] { inner = true; });
    }));
    auto withNothing = host->StartCoroutine(Handler::Delay(0.25f, [&]() -> engine::Routine {
        ++calls;
        return {};
    }));
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(withNothing.IsRunning()) << "ends right after calling a follow-up that answers nothing";
    EXPECT_TRUE(withNext.IsRunning());
    Frames(2);
    EXPECT_TRUE(inner);
    Frames(1);
    EXPECT_FALSE(withNext.IsRunning());
}

TEST_F(HandlerTest, FrameCountsAndConditionsAct) {
    int zero = 0, three = 0, holds = 0, later = 0;
    host->StartCoroutine(Handler::DoDelayForFrame(0, [&] { ++zero; }));
    host->StartCoroutine(Handler::DoWait([] { return true; }, [&] { ++holds; }));
    // StartCoroutine runs the first step itself, so a count of 0 or a condition that already holds
    // acts before it returns.
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(holds, 1);

    host->StartCoroutine(Handler::DoDelayForFrame(3, [&] { ++three; }));
    bool ready = false;
    int asked = 0;
    host->StartCoroutine(Handler::DoWait(
        [&] {
            ++asked;
            return ready;
        },
        [&] { ++later; }));
    Frames(2);
    EXPECT_EQ(three, 0);
    Frames(1);
    EXPECT_EQ(three, 1);
    // One question at the start plus one for each of three frames makes 4.
    EXPECT_EQ(asked, 4); // the first step and each end of frame
    ready = true;
    Frames(1);
    EXPECT_EQ(later, 1);
    // Further frames show that each action ran once and is not repeated.
    Frames(3);
    EXPECT_EQ(three, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(HandlerTest, ARoutineOnADestroyedHostNeverActs) {
    bool acted = false;
    host->StartCoroutine(Handler::DoDelayForDuration(0.25f, [&] { acted = true; }));
    host->StartCoroutine(Handler::DoWait([] { return false; }, [&] { acted = true; }));
    engine::Object::Destroy(host->gameObject());
    // Four frames are 0.5 s, twice the first routine's delay, so it would have acted by now had it
    // survived its host.
    Frames(4);
    EXPECT_FALSE(acted);
}

TEST_F(HandlerTest, RoutinesCannotBeReset) {
    engine::Routine routine = Handler::Delay(1.0f);
    EXPECT_THROW(routine.Reset(), std::logic_error);
}

} // namespace
} // namespace game::test
