/*
 * Drives coroutine routines frame by frame and records in a log where their steps ran.
 * StartCoroutine runs a routine up to its first co_yield; after that, Engine::Step resumes it at
 * the point its wait instruction names. A routine belongs to the behaviour that started it and
 * ends with that behaviour's object. An exception thrown inside a resumed routine goes to the
 * console and the message handlers instead of out of Step.
 */
#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace routine_test {
struct Odd {}; // thrown as it is, no std::exception
} // namespace routine_test

namespace {

struct Host : engine::Behaviour {};

struct RoutineTest : ::testing::Test {
    // Declared before host because members are initialized in order, and creating a scene object
    // in host's initializer relies on a live engine.
    engine::Engine engine;
    Host* host = engine::SceneObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;

    void Frame(double dt = 0.1) { engine.Step(dt); }
};

// The wait is taken by value so that it lives in the coroutine frame until it is moved into the
// co_yield; the log is a reference and must outlive the routine.
engine::Routine Steps(std::vector<std::string>& log, engine::YieldInstruction wait) {
    log.push_back("first");
    co_yield std::move(wait);
    log.push_back("second");
}

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine) {
    host->StartCoroutine(Steps(log, engine::NextFrame{}));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoutineTest, WaitsResumeAtTheirPoints) {
    struct Case {
        const char* name;
        engine::YieldInstruction wait;
        float timeScale;
        int framesOfTenthSecond; // frames after which it must have resumed
        int framesStillWaiting;  // frames after which it must still wait
    };
    bool flag = false;
    std::vector<Case> cases;
    cases.push_back({"zero seconds", engine::WaitForSeconds{0}, 1, 1, 0});
    // At 0.1 s a frame, three frames give 0.3 s, short of 0.35, and the fourth gives 0.4.
    cases.push_back({"scaled seconds", engine::WaitForSeconds{0.35f}, 1, 4, 3});
    // Fifty frames at scale 0 add no scaled time. The scale then goes back to 1, and frame 51
    // alone adds 0.1 s, more than the 0.05 asked for.
    cases.push_back({"time scale 0 holds until restored", engine::WaitForSeconds{0.05f}, 0, 51, 50});
    cases.push_back({"realtime ignores scale", engine::WaitForSecondsRealtime{0.35f}, 0, 4, 3});
    // The flag stays false for five frames and is then set. The 1000 is just an upper bound, since
    // the second loop stops as soon as the routine has logged again.
    cases.push_back({"until", engine::WaitUntil{[&] { return flag; }}, 1, 1000, 5});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        flag = false;
        engine.SetTimeScale(c.timeScale);
        host->StartCoroutine(Steps(log, std::move(c.wait)));
        for (int i = 0; i < c.framesStillWaiting; ++i) {
            Frame();
        }
        EXPECT_EQ(log.size(), 1u);
        // Restored before the remaining frames, or the case that starts at scale 0 would never get
        // its scaled time.
        engine.SetTimeScale(1);
        flag = true;
        for (int i = c.framesStillWaiting; i < c.framesOfTenthSecond && log.size() < 2; ++i) {
            Frame();
        }
        EXPECT_EQ(log.size(), 2u);
    }
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterUpdate) {
    struct Probe : engine::Behaviour {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    // The probe's log pointer has no initial value, so it is set before the first frame can call
    // LateUpdate. That frame's "late" entry is then cleared away.
    engine::SceneObject::Create("probe")->AddComponent<Probe>()->log = &log;
    Frame();
    log.clear();
    // The log comes in as a parameter, not a capture: parameters are kept in the coroutine frame,
    // while captures live in the lambda object, a temporary that is gone at the end of this
    // statement.
    host->StartCoroutine([](std::vector<std::string>& log) -> engine::Routine {
        co_yield nullptr;
        log.push_back("update");
        co_yield engine::WaitForEndOfFrame{};
        log.push_back("end");
    }(log));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "end"}));
}

TEST_F(RoutineTest, FixedUpdateWaitResumesAfterTheNextFixedStep) {
    host->StartCoroutine(Steps(log, engine::WaitForFixedUpdate{}));
    Frame(0.01); // shorter than a fixed step: no step ran
    EXPECT_EQ(log.size(), 1u);
    // This frame does run a fixed step, and the routine resumes within the same Step call.
    Frame(0.02);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndAndExposesItsLastValue) {
    // Shared ownership keeps the inner routine alive after it has finished, so the outer one can
    // still read its last value.
    auto inner = std::make_shared<engine::Routine>([](std::vector<std::string>& log) -> engine::Routine {
        log.push_back("inner");
        co_yield 42;
        co_yield nullptr;
        // A std::string, not a literal, because the any_cast in the outer routine matches the
        // exact type and throws on any other.
        co_yield std::string("last");
    }(log));
    host->StartCoroutine([](std::shared_ptr<engine::Routine> inner, std::vector<std::string>& log) -> engine::Routine {
        co_yield inner;
        log.push_back(std::any_cast<std::string>(inner->Current()));
    }(inner, log));
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
    // The inner routine already ran up to its first yield when the outer one started. Its three
    // yields, 42, null and "last", take at most a frame apiece, and the outer routine goes on in
    // the frame where the inner one ends.
    engine.StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "last"}));
}

TEST_F(RoutineTest, AsyncOperationResumesWhenDone) {
    auto request = std::make_shared<engine::ResourceRequest>();
    host->StartCoroutine(
        [](std::shared_ptr<engine::ResourceRequest> r, std::vector<std::string>& log) -> engine::Routine {
            co_yield r;
            log.push_back(std::any_cast<std::string>(r->asset));
        }(request, log));
    engine.StepFrames(3);
    EXPECT_TRUE(log.empty());
    request->Complete(std::string("asset"));
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"asset"});
}

TEST_F(RoutineTest, StopsWithItsHostAndReportsErrors) {
    auto handle = host->StartCoroutine(Steps(log, engine::WaitForSeconds{1}));
    EXPECT_TRUE(handle.IsRunning());
    engine::Object::Destroy(host->gameObject());
    // Twenty frames make 2 s, well past the 1 s wait, so a routine that had outlived its host
    // would have logged its second step by now.
    engine.StepFrames(20);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.size(), 1u);

    engine::ConsoleCapture console;
    auto* other = engine::SceneObject::Create("other")->AddComponent<Host>();
    other->StartCoroutine([]() -> engine::Routine {
        // Yielding first moves the throw out of StartCoroutine and into the next frame, where the
        // scheduler has to deal with it.
        co_yield nullptr;
        throw std::runtime_error("routine failed");
    }());
    Frame();
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "routine failed"));
}

TEST_F(RoutineTest, UncaughtExceptionsReachMessageHandlersOnceAsExceptionsNamingTheirType) {
    std::vector<std::pair<std::string, engine::MessageKind>> messages;
    const int id =
        engine::Console::AddMessageHandler([&](std::string_view text, std::string_view, engine::MessageKind kind) {
            messages.emplace_back(std::string(text), kind);
        });
    engine::ConsoleCapture console;
    host->StartCoroutine([]() -> engine::Routine {
        co_yield nullptr;
        throw std::out_of_range("row 7");
    }());
    host->StartCoroutine([]() -> engine::Routine {
        co_yield nullptr;
        throw routine_test::Odd{};
    }());
    // The task body runs at once, so this error is reported before the frame that brings the other
    // two. The co_return is never reached, but it makes the lambda a coroutine.
    engine::Forget([]() -> engine::Task<void> {
        throw std::runtime_error("boom");
        co_return;
    }());
    Frame();
    engine::Console::RemoveMessageHandler(id);
    using engine::MessageKind;
    using Message = std::pair<std::string, MessageKind>;
    // The order is left open, but the number of elements is not: an exception reported twice would
    // fail the match.
    EXPECT_THAT(messages,
                ::testing::UnorderedElementsAre(Message{"std::runtime_error: boom", MessageKind::Exception},
                                                Message{"std::out_of_range: row 7", MessageKind::Exception},
                                                Message{"routine_test::Odd: unknown error", MessageKind::Exception}));
    // The console keeps its error lines.
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Unobserved task exception: boom"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Exception in routine: row 7"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Exception in routine: unknown error"));
}

TEST_F(RoutineTest, RoutinesCannotReset) {
    auto routine = Steps(log, engine::NextFrame{});
    EXPECT_THROW(routine.Reset(), std::logic_error);
}

// GCC 12 destroys an aggregate or lambda temporary of a co_yield operand twice, so the predicate is
// named first and the wait is built by its constructor.
TEST_F(RoutineTest, WaitUntilKeepsWhatItsPredicateCapturesUntilTheRoutineEnds) {
    auto state = std::make_shared<int>(0);
    auto routine = [](std::vector<std::string>& log, std::shared_ptr<int> state) -> engine::Routine {
        auto shared = state;
        auto ready = [shared] { return *shared >= 3; };
        co_yield engine::WaitUntil{ready};
        log.push_back("ready");
        // Forty characters exceed the small-string buffer of the common standard libraries, so the
        // closure owns heap memory and reads it on each check; a closure destroyed too early or
        // twice would show up here.
        auto busy = [shared, text = std::string(40, 'x')] { return *shared < 5 && !text.empty(); };
        co_yield engine::WaitWhile{busy};
        log.push_back("done");
    };
    auto finished = host->StartCoroutine(routine(log, state));
    auto stopped = host->StartCoroutine(routine(log, state)); // stopped while it waits
    // The predicate sees 0, 1 and 2 in these frames, and the state is 3 when the loop ends.
    // Stopping one routine before the next frame means "ready" is logged once, not twice.
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        ++*state;
    }
    host->StopCoroutine(stopped);
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"ready"});
    *state = 5;
    engine.StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"ready", "done"}));
    EXPECT_FALSE(finished.IsRunning());
    engine.StepFrames(1); // the scheduler lets go of both frames
    // The local pointer is the last owner, which shows that the parameters, locals and predicates
    // of both the finished and the stopped routine are gone.
    EXPECT_EQ(state.use_count(), 1);
}

// A step may start routines (the list grows, maybe moving) and stop ones later in the same walk.
TEST_F(RoutineTest, AWalkRunsEachWaitingRoutineOnceWhileStepsStartAndStopOthers) {
    auto* later = engine::SceneObject::Create("later")->AddComponent<Host>();
    auto loop = [](std::vector<std::string>& log, std::string name) -> engine::Routine {
        // This loop has no end of its own, so the routine lasts until it is stopped or its host
        // goes.
        for (;;) {
            co_yield nullptr;
            log.push_back(name);
        }
    };
    host->StartCoroutine([](Host* host, Host* later, std::vector<std::string>& log, auto loop) -> engine::Routine {
        co_yield nullptr;
        log.push_back("starter");
        // Each new routine runs to its first yield right here, inside the walk over the waiting
        // ones, and logs nothing yet. With 64 of them the list is likely to outgrow its storage
        // during that walk.
        for (int i = 0; i < 64; ++i) {
            host->StartCoroutine(loop(log, "new"));
        }
        // The routine on the other host was started last and has not had its turn in this walk, so
        // the stop must take effect at once for "stopped" to stay out of the log.
        later->StopAllCoroutines();
    }(host, later, log, loop));
    host->StartCoroutine(loop(log, "middle"));
    later->StartCoroutine(loop(log, "stopped"));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"starter", "middle"})) << "the new ones wait for the next frame";
    log.clear();
    Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "new"), 64);
    EXPECT_EQ(std::count(log.begin(), log.end(), "middle"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "stopped"), 0);
}
