/*
 * Checks on which thread and at what moment a coroutine task continues after a co_await, and when
 * its frame is freed. A task runs at once in its caller up to the first incomplete await; when a
 * task or pool work it awaits completes on another thread, its resumption is queued to the
 * dispatch context it awaited under, and the tests drain that queue by hand. Errors reach whoever
 * awaits the task or calls Result, and the console if the task was forgotten. The teardown tests
 * fix the order in which frame, queue and pool work end by means of a gate or a promise.
 */
#include "engine/core/Task.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/TaskCheckpoint.h"
#include "engine/core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <coroutine>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

struct TaskTest : ::testing::Test {
    engine::Engine engine;
};

engine::Task<int> Immediate(int value) { co_return value; }

engine::Task<int> SumOfImmediates(int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await Immediate(1);
    }
    co_return sum;
}

// A manually completed awaitable that a test completes from another thread.
struct Gate {
    // Null until a coroutine suspends on the gate, so a test can tell whether one got that far.
    std::coroutine_handle<> waiting;
    bool await_ready() const noexcept { return false; }
    // Stores the bare handle with no thread hop: whoever calls resume() runs the coroutine on
    // their own thread, up to its next suspension or its end.
    void await_suspend(std::coroutine_handle<> h) noexcept { waiting = h; }
    void await_resume() const noexcept {}
};

engine::Task<int> WaitOnGate(Gate& gate, int& resumedOnThread) {
    co_await gate;
    resumedOnThread = engine::CurrentThreadId();
    co_return 7;
}

engine::Task<void> AwaitAndRecord(engine::Task<int> inner, int& thread, int& value) {
    value = co_await std::move(inner);
    thread = engine::CurrentThreadId();
}

// A coroutine the test destroys by hand, wherever it is suspended.
struct Manual {
    struct promise_type {
        Manual get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body starts in the caller straight away, while the final suspend keeps the frame
        // after the body ends. The holder must therefore call destroy() exactly once, and may do
        // so whether the body has finished or not.
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

void WaitUntilIdle(engine::ThreadPool& pool) {
    // The wait is bounded, so a stuck pool fails the test instead of hanging it. A failed ASSERT
    // here leaves this helper alone; the calling test goes on.
    for (int i = 0; i < 1000 && !pool.WaitForProgress(std::chrono::seconds(1)); ++i) {
    }
    ASSERT_TRUE(pool.Idle());
}

engine::Task<void> Throws() {
    throw std::runtime_error("boom");
    // Never reached, but it makes the function a coroutine; the exception is then stored in the
    // task instead of being thrown at the caller.
    co_return;
}

} // namespace

TEST_F(TaskTest, RunsEagerlyToItsFirstIncompleteAwait) {
    auto task = Immediate(3);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, AMillionCompletedAwaitsDoNotGrowTheStack) {
    // Each awaited task is already done, so the loop must go on without nesting a resume; a
    // million nested stack frames would overflow.
    auto task = SumOfImmediates(1'000'000);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 1'000'000);
}

TEST_F(TaskTest, ResumesTheAwaiterOnItsOwnContextWhenCompletedFromAWorker) {
    const int mainThread = engine::CurrentThreadId();
    // Repeated because the outcome could depend on timing between the two threads.
    for (int round = 0; round < 200; ++round) {
        Gate gate;
        int innerThread = 0;
        int outerThread = 0;
        int value = 0;
        auto outer = AwaitAndRecord(WaitOnGate(gate, innerThread), outerThread, value);
        ASSERT_FALSE(outer.IsDone());
        // The worker runs WaitOnGate to its end. Joining it before the checks makes its writes to
        // innerThread visible here without a lock.
        std::thread worker([&] { gate.waiting.resume(); });
        worker.join();
        // The inner task finished on the worker; the awaiting task waits for the main queue.
        EXPECT_NE(innerThread, mainThread);
        EXPECT_FALSE(outer.IsDone());
        engine.MainQueue().DrainUntilIdle();
        ASSERT_TRUE(outer.IsDone());
        EXPECT_EQ(outerThread, mainThread);
        EXPECT_EQ(value, 7);
    }
}

TEST_F(TaskTest, PoolWorkResumesOnTheMainThreadEveryTime) {
    const int mainThread = engine::CurrentThreadId();
    constexpr int kTasks = 500;
    int resumedOnMain = 0;
    int finished = 0;
    std::vector<engine::Task<void>> tasks;
    for (int i = 0; i < kTasks; ++i) {
        // The counters are plain ints, which is enough because both awaits bring the coroutine
        // back to the main thread before it touches them.
        tasks.push_back([](int i, int mainThread, int& onMain, int& finished) -> engine::Task<void> {
            int worker = co_await engine::RunOnPool([] { return engine::CurrentThreadId(); });
            int doubled = co_await engine::RunAsync([i] { return i * 2; });
            if (engine::CurrentThreadId() == mainThread && worker != mainThread && doubled == i * 2) {
                ++onMain;
            }
            // Counted even when the check above fails, so the drain below still ends and a wrong
            // thread shows up as a lower resumedOnMain.
            ++finished;
        }(i, mainThread, resumedOnMain, finished));
    }
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return finished == kTasks; }));
    EXPECT_EQ(resumedOnMain, kTasks);
}

TEST_F(TaskTest, ErrorsReachTheAwaiterAndDetachedErrorsAreLogged) {
    auto failed = Throws();
    ASSERT_TRUE(failed.IsDone());
    EXPECT_THROW(failed.Result(), std::runtime_error);

    // The capture has to exist before Forget, because Throws fails as soon as it is called and its
    // error is logged at once.
    engine::ConsoleCapture console;
    engine::Forget(Throws());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "boom"));
}

TEST_F(TaskTest, PoolErrorsAreRethrownAtTheAwait) {
    bool caught = false;
    auto task = [](bool& caught) -> engine::Task<void> {
        try {
            // The exception is thrown on a worker, carried back, and raised again at this
            // co_await, where the ordinary catch sees it. The return type is spelled out because a
            // body that just throws would deduce void.
            co_await engine::RunOnPool([]() -> int { throw std::runtime_error("disk"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    }(caught);
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return task.IsDone(); }));
    EXPECT_TRUE(caught);
}

TEST_F(TaskTest, DestroyingAnUnfinishedTaskLetsItFinishSafely) {
    Gate gate;
    int thread = 0;
    {
        // The task object goes at the end of this block while its frame is parked on the gate. The
        // frame has to survive that, since the gate still holds its handle.
        auto task = WaitOnGate(gate, thread);
        EXPECT_FALSE(task.IsDone());
    }
    gate.waiting.resume(); // frees itself at its end; ASan checks nothing leaks or dangles
    EXPECT_EQ(thread, engine::CurrentThreadId());
}

TEST_F(TaskTest, PoolWorkEndingAfterItsContextIsGoneResumesNothing) {
    engine::ThreadPool pool(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool resumed = false;
    auto queue = std::make_unique<engine::MainThreadQueue>();
    Manual awaiting;
    {
        // Makes the separate queue the current context while the coroutine reaches its co_await,
        // so the resumption is bound to that queue and not to the engine's.
        engine::ScopedDispatchContext scope(queue.get());
        awaiting = [](engine::ThreadPool& pool, const std::shared_future<void>& released, bool& resumed) -> Manual {
            auto work = [released] { released.wait(); }; // named: see WaitUntil on lambda temporaries
            co_await engine::RunOnPool(std::move(work), pool);
            resumed = true;
        }(pool, released, resumed);
    }
    queue.reset(); // the engine that awaited ends while the work still runs
    release.set_value();
    // Once the pool is idle the work has ended, so a resumption made by the worker would have
    // shown in the flag.
    WaitUntilIdle(pool);
    EXPECT_FALSE(resumed);
    awaiting.handle.destroy();
}

TEST_F(TaskTest, DestroyingAFrameWhoseWorkIsQueuedSkipsTheWork) {
    engine::ThreadPool pool(1);
    std::promise<void> release;
    // With its one worker blocked here, the pool can do no more than queue the next job, so the
    // frame is certain to be destroyed before that job could start.
    pool.Enqueue([released = release.get_future().share()] { released.wait(); }); // holds the only worker
    auto ran = std::make_shared<std::atomic<int>>(0);
    bool resumed = false;
    Manual awaiting = [](engine::ThreadPool& pool, const std::shared_ptr<std::atomic<int>>& ran,
                         bool& resumed) -> Manual {
        int local = 5;
        // The closure shares ownership of the counter but refers to a local in the coroutine
        // frame. Run after the frame is destroyed, it would read freed memory; skipped, it leaves
        // the counter at 0 instead of 5.
        auto work = [ran, &local] { *ran += local; }; // reads the frame
        co_await engine::RunOnPool(std::move(work), pool);
        resumed = true;
    }(pool, ran, resumed);
    awaiting.handle.destroy();
    release.set_value();
    WaitUntilIdle(pool);
    engine.MainQueue().DrainUntilIdle();
    EXPECT_EQ(ran->load(), 0);
    EXPECT_FALSE(resumed);
}

engine::Task<void> ForgottenPoolAwait(engine::ThreadPool& pool, std::shared_future<void> released,
                                      std::shared_ptr<int> held, bool& resumed) {
    auto work = [released] { released.wait(); };
    co_await engine::RunOnPool(std::move(work), pool);
    resumed = true;
    static_cast<void>(held);
}

// A forgotten task parked on pool work whose context goes never resumes, and its frame (with what it
// holds) ends rather than leaks: with its resumption still queued when the queue is torn down, at
// once; when the work ends after the context went, as the next context goes (never on the worker,
// as what the frame holds may own the pool).
TEST_F(TaskTest, AForgottenTaskWhoseContextGoesEndsWithoutResuming) {
    for (const bool queuedAtTeardown : {false, true}) {
        SCOPED_TRACE(queuedAtTeardown ? "resumption queued at teardown" : "work ends after the context");
        engine::ThreadPool pool(1);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto held = std::make_shared<int>(1);
        const std::weak_ptr<int> watch = held;
        bool resumed = false;
        auto queue = std::make_unique<engine::MainThreadQueue>();
        {
            engine::ScopedDispatchContext scope(queue.get());
            // Moving the pointer in leaves the forgotten frame as its one owner, so the weak
            // pointer expires exactly when the frame is destroyed.
            engine::Forget(ForgottenPoolAwait(pool, released, std::move(held), resumed));
        }
        if (queuedAtTeardown) {
            release.set_value();
            WaitUntilIdle(pool);
            // The work is over and its resumption waits in the queue, which nobody drains; tearing
            // the queue down has to dispose of it.
            ASSERT_EQ(queue->Pending(), 1u);
            queue.reset();
        } else {
            queue.reset();
            release.set_value();
            WaitUntilIdle(pool);
            EXPECT_FALSE(watch.expired()) << "ended on the worker";
            engine::MainThreadQueue{}; // the next engine's queue, going
        }
        EXPECT_FALSE(resumed);
        EXPECT_TRUE(watch.expired()) << "the forgotten frame still holds what it took";
    }
}

TEST(BrokenTask, AwaitingAnEmptyTaskThrows) {
    engine::Task<int> empty;
    EXPECT_THROW(empty.Result(), engine::BrokenTask);
}

namespace {

// Counts its instances alive, so a test sees a frame's locals go.
struct Local {
    int& alive;
    explicit Local(int& count) : alive(count) { ++alive; }
    ~Local() { --alive; }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
};

engine::Task<void> Checkpointed(Gate& gate, const bool& goOn, int& alive, int& reached) {
    Local local(alive);
    // The condition is held by reference and read at the checkpoint, so a test can change it while
    // the task is parked on the gate.
    co_await engine::TaskCheckpoint(goOn);
    reached = 1;
    co_await gate;
    co_await engine::TaskCheckpoint(goOn);
    reached = 2;
}

engine::Task<void> AwaitCheckpointed(engine::Task<void> inner, bool& resumed) {
    co_await std::move(inner);
    // Reached even when the inner task stopped at a checkpoint: to its awaiter that is a normal
    // completion without an error, not a cancellation that spreads.
    resumed = true;
}

} // namespace

TEST_F(TaskTest, ACheckpointEndsTheTaskOnlyWhenItsConditionFails) {
    struct Case {
        const char* name;
        bool atStart;
        bool afterGate;
        int reached;
    };
    for (const Case& c : {Case{"goes on", true, true, 2}, Case{"ends before the first await", false, false, 0},
                          Case{"ends after a suspension", true, false, 1}}) {
        SCOPED_TRACE(c.name);
        Gate gate;
        bool goOn = c.atStart;
        int alive = 0;
        int reached = 0;
        bool resumed = false;
        auto outer = AwaitCheckpointed(Checkpointed(gate, goOn, alive, reached), resumed);
        // When the first checkpoint ends the task, the gate is never awaited and the handle stays
        // null; resuming it would be undefined behaviour.
        if (gate.waiting) {
            goOn = c.afterGate;
            gate.waiting.resume();
        }
        EXPECT_TRUE(outer.IsDone());
        EXPECT_TRUE(resumed);
        EXPECT_EQ(reached, c.reached);
        EXPECT_NO_THROW(outer.Result());
        // Drops the task before the count is checked, so anything above 0 would mean that a frame
        // still holds its Local.
        outer = {};
        EXPECT_EQ(alive, 0);
    }
}

TEST_F(TaskTest, AForgottenTaskEndedAtACheckpointFreesItsFrameAtOnce) {
    Gate gate;
    bool goOn = true;
    int alive = 0;
    int reached = 0;
    engine::Forget(Checkpointed(gate, goOn, alive, reached));
    ASSERT_TRUE(gate.waiting);
    EXPECT_EQ(alive, 1);
    goOn = false;
    gate.waiting.resume();
    EXPECT_EQ(reached, 1);
    // Nothing is drained in between, so the frame must have gone within the resume() call itself.
    EXPECT_EQ(alive, 0);
}
