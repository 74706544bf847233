/*
 * Checks how Safety and Timeout wrap a task that finishes, fails or keeps running. A Gate holds
 * the inner task at its first await until the test opens it, and opening resumes the task on the
 * spot, inside Open. Time moves on only through engine.StepFrames, so a test decides whether the
 * task or the time limit comes first.
 */
#include "runtime/async/TaskExtension.h"

#include "../RuntimeFixture.h"

#include <chrono>
#include <coroutine>
#include <stdexcept>
#include <string>
#include <utility>

using namespace std::chrono_literals;
namespace TaskExtension = runtime::TaskExtension;

namespace {
/// A hand-opened wait, so a test decides when the awaited work ends.
struct Gate {
    // Room for a single waiting coroutine: a second one awaiting the same closed gate would
    // overwrite the first, which would then never resume. The tests therefore use one gate per
    // task.
    std::coroutine_handle<> waiter;
    bool open = false;
    bool await_ready() const noexcept { return open; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiter = handle; }
    void await_resume() const noexcept {}
    void Open() {
        open = true;
        // The handle is cleared before it is resumed, so a second Open finds nothing to resume and
        // cannot touch a finished coroutine.
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

engine::Task<void> Work(Gate& gate, bool fail) {
    co_await gate;
    if (fail) {
        throw std::runtime_error("work failed");
    }
}

engine::Task<int> Value(Gate& gate, bool fail) {
    co_await gate;
    if (fail) {
        throw std::runtime_error("value failed");
    }
    co_return 7;
}

struct TaskExtensionTest : RuntimeTest {};
} // namespace

TEST_F(TaskExtensionTest, SafetySwallowsAFailureAndYieldsTheDefault) {
    Gate voidGate;
    Gate intGate;
    Gate goodGate;
    auto safe = TaskExtension::Safety(Work(voidGate, true));
    auto safeValue = TaskExtension::Safety(Value(intGate, true));
    auto goodValue = TaskExtension::Safety(Value(goodGate, false));
    EXPECT_FALSE(safe.IsDone());
    voidGate.Open();
    intGate.Open();
    goodGate.Open();
    ASSERT_TRUE(safe.IsDone());
    EXPECT_NO_THROW(safe.Result());
    ASSERT_TRUE(safeValue.IsDone());
    // The failed int task yields 0, the default of its type, while the successful one below passes
    // its 7 through.
    EXPECT_EQ(safeValue.Result(), 0);
    EXPECT_EQ(goodValue.Result(), 7);
}

TEST_F(TaskExtensionTest, TimeoutCompletesAtTheTimeSpanWhileTheTaskRunsOn) {
    Gate gate;
    auto work = Work(gate, true);
    auto timed = TaskExtension::Timeout(std::move(work), 500ms);
    // Four frames of 0.1 s make 0.4 s, short of the 500 ms limit. Two more reach 0.6 s, which
    // avoids a check exactly on the limit, where rounding of 0.1 could decide.
    engine.StepFrames(4, 0.1);
    EXPECT_FALSE(timed.IsDone());
    engine.StepFrames(2, 0.1);
    ASSERT_TRUE(timed.IsDone());
    EXPECT_NO_THROW(timed.Result());
    // The task's later failure is not observed.
    gate.Open();
    engine.StepFrames(2, 0.1);
}

TEST_F(TaskExtensionTest, TimeoutPassesTheTasksOwnOutcomeWhenItComesFirst) {
    Gate failing;
    Gate passing;
    auto failed = TaskExtension::Timeout(Work(failing, true), 1s);
    auto passed = TaskExtension::Timeout(Value(passing, false), 1s);
    // Only 0.3 s of the 1 s limit has passed when the gates open, so the tasks decide the outcome.
    // The 20 frames at the end add 2 s and carry the clock well past the limit.
    engine.StepFrames(3, 0.1);
    failing.Open();
    passing.Open();
    ASSERT_TRUE(failed.IsDone());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    ASSERT_TRUE(passed.IsDone());
    EXPECT_NO_THROW(passed.Result());
    // The cancelled delays end without touching the decided races.
    engine.StepFrames(20, 0.1);
}

TEST_F(TaskExtensionTest, TimeoutOfAFinishedTaskIsDoneAtOnce) {
    Gate open;
    // Opened before the task starts, so await_ready answers true and Work runs to its end without
    // suspending. No frame is needed for the timeout to be done.
    open.open = true;
    auto timed = TaskExtension::Timeout(Work(open, false), 1s);
    EXPECT_TRUE(timed.IsDone());
}
