/*
 * Exercises requests that a routine can yield on until outside work ends: functions run on a
 * worker, and tasks with or without a time limit. Each request reports through keepWaiting whether
 * a waiting routine must stay suspended. Worker results arrive only when the main queue is
 * drained, and the routine notices them in a later frame, so the tests do both by hand. The task
 * tests use a gate that the test opens itself, which makes the moment of completion exact.
 */
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/signals/AsyncAction.h"
#include "game/foundation/signals/AsyncRequest.h"
#include "game/foundation/signals/TaskRequest.h"
#include "game/foundation/signals/TaskTimeoutRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace game {
namespace {

struct Host : engine::Behaviour {};

struct WaitInstructionTest : ::testing::Test {
    // Must stay declared before `host`, whose initializer creates a scene object and so needs the
    // engine to exist.
    engine::Engine engine;
    Host* host = engine::SceneObject::Create("host")->AddComponent<Host>();

    // Blocks until the worker's result has been handed to the main thread, then runs a frame so
    // routines waiting on it see it.
    template <typename Request>
    bool Finish(const Request& request) {
        bool ended = engine.MainQueue().DrainUntil([&] { return !request.keepWaiting(); });
        engine.Step();
        return ended;
    }
};

TEST_F(WaitInstructionTest, AsyncRequestKeepsTheResultAndReleasesTheRoutine) {
    AsyncRequest<int> request([] { return 42; });
    // The constructor starts the work, and the worker may already have finished it, so only Idle
    // can be ruled out here.
    EXPECT_NE(request.State(), RequestState::Idle);
    bool after = false;
    // The pointers are passed as parameters because those are copied into the coroutine frame.
    // Captures would live in the temporary lambda, which is gone by the time the routine resumes.
    host->StartCoroutine([](AsyncRequest<int>* r, bool* flag) -> engine::Routine {
        co_yield r->Wait();
        *flag = true;
    }(&request, &after));
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(after);
    EXPECT_EQ(request.State(), RequestState::Completed);
    EXPECT_EQ(request.Result(), 42);
    EXPECT_FALSE(request.keepWaiting());
}

TEST_F(WaitInstructionTest, AFailingActionEndsInErrorAndIsLogged) {
    engine::ConsoleCapture console;
    AsyncAction action([] { throw std::runtime_error("disk gone"); });
    ASSERT_TRUE(Finish(action));
    EXPECT_EQ(action.State(), RequestState::Error);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "disk gone"));

    // Atomic because the action writes it on a worker thread while the test reads it on the main
    // one.
    std::atomic<bool> ran{false};
    AsyncAction ok([&] { ran = true; });
    ASSERT_TRUE(Finish(ok));
    EXPECT_EQ(ok.State(), RequestState::Completed);
    EXPECT_TRUE(ran);
}

// Always suspends, and leaves in *open a function that resumes the coroutine. That function must
// be called at most once, since the handle is no longer suspended at this point afterwards.
struct GateAwaitable {
    std::function<void()>* open;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        *open = [h] { h.resume(); };
    }
    void await_resume() const noexcept {}
};

// A task that ends when the test calls *open.
engine::Task<void> Gate(std::function<void()>* open, bool* opened) {
    GateAwaitable gate{open};
    co_await gate;
    *opened = true;
}

TEST_F(WaitInstructionTest, TaskRequestWaitsForTheTask) {
    std::function<void()> open;
    bool opened = false;
    TaskRequest request(Gate(&open, &opened));
    EXPECT_TRUE(request.keepWaiting());
    engine.StepFrames(3);
    EXPECT_TRUE(request.keepWaiting());
    // Resumes the task inside the call, so the request stops waiting without another frame; the
    // three frames before had no influence on it.
    open();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(request.keepWaiting());
}

TEST_F(WaitInstructionTest, TimeoutRunsOnUnscaledTimeEvenWhenPaused) {
    std::function<void()> open;
    bool opened = false;
    engine.SetTimeScale(0);
    TaskTimeoutRequest request(Gate(&open, &opened), 3.0f);
    bool released = false;
    host->StartCoroutine([](TaskTimeoutRequest* r, bool* flag) -> engine::Routine {
        co_yield r->Wait();
        *flag = true;
    }(&request, &released));
    engine.StepFrames(10, 0.25); // 2.5 s
    EXPECT_FALSE(released);
    EXPECT_TRUE(request.keepWaiting());
    // Three more frames make 3.25 s in all, one frame beyond the limit of 3 s.
    engine.StepFrames(3, 0.25); // past 3 s
    EXPECT_TRUE(released);
    EXPECT_TRUE(request.TimedOut());
    // The task goes on after the time-out.
    open();
    EXPECT_TRUE(opened);
}

TEST_F(WaitInstructionTest, TimeoutStopsWaitingWhenTheTaskEndsFirst) {
    std::function<void()> open;
    bool opened = false;
    TaskTimeoutRequest request(Gate(&open, &opened), 3.0f);
    // Only 1 s of the 3 s has passed when the gate opens, so the request ends through the task and
    // TimedOut stays false.
    engine.Step(1.0);
    EXPECT_TRUE(request.keepWaiting());
    open();
    EXPECT_FALSE(request.keepWaiting());
    EXPECT_FALSE(request.TimedOut());
}

} // namespace
} // namespace game
