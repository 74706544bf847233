/*
 * Checks that a coroutine can await engine waits, nested routines and load requests through
 * GetAwaiter, and that it resumes as the engine is stepped. Each test starts a task, steps frames
 * by hand and then looks at what the coroutine wrote through its reference parameters. The last
 * two tests use the awaiter directly: its single continuation slot, and a wait requested from a
 * worker thread.
 */
#include "runtime/async/CoroutineAwaiter.h"

#include "../RuntimeFixture.h"
#include "engine/core/Task.h"

#include <string>
#include <thread>

using runtime::CoroutineExtensions::GetAwaiter;

namespace {
struct CoroutineAwaiterTest : RuntimeTest {};
} // namespace

TEST_F(CoroutineAwaiterTest, ZeroSecondWaitResumesOnALaterStep) {
    bool resumed = false;
    auto task = [](bool& resumed) -> engine::Task<void> {
        co_await GetAwaiter(engine::WaitForSeconds{0});
        resumed = true;
    }(resumed);
    // Even a wait of zero seconds suspends, so nothing has resumed before the first step.
    EXPECT_FALSE(resumed);
    engine.Step();
    EXPECT_TRUE(resumed);
}

TEST_F(CoroutineAwaiterTest, TimeScaleZeroHoldsASecondsWait) {
    bool resumed = false;
    engine.SetTimeScale(0);
    auto task = [](bool& resumed) -> engine::Task<void> {
        co_await GetAwaiter(engine::WaitForSeconds{0.5f});
        resumed = true;
    }(resumed);
    // These are 100 * 0.1 = 10 unscaled seconds, far more than the 0.5 awaited, but at scale 0
    // none of them count.
    engine.StepFrames(100, 0.1);
    EXPECT_FALSE(resumed);
    engine.SetTimeScale(1);
    // Six frames give 0.6 scaled seconds, which passes 0.5 with a frame to spare for rounding.
    engine.StepFrames(6, 0.1);
    EXPECT_TRUE(resumed);
}

TEST_F(CoroutineAwaiterTest, InnerRoutineResumesWithItsLastValueOrNone) {
    std::any withValue;
    // Starts with a value, so finding it empty proves that the await overwrote it.
    std::any withoutValue = 1;
    auto a = [](std::any& out) -> engine::Task<void> {
        // Each yield replaces the one before, so the awaiter receives "last" and not "first".
        out = co_await GetAwaiter([]() -> engine::Routine {
            co_yield std::string("first");
            co_yield std::string("last");
        }());
    }(withValue);
    auto b = [](std::any& out) -> engine::Task<void> {
        out = co_await GetAwaiter([]() -> engine::Routine { co_return; }());
    }(withoutValue);
    engine.StepFrames(3);
    ASSERT_TRUE(a.IsDone());
    ASSERT_TRUE(b.IsDone());
    EXPECT_EQ(std::any_cast<std::string>(withValue), "last");
    EXPECT_FALSE(withoutValue.has_value());
}

TEST_F(CoroutineAwaiterTest, LoadRequestResumesWithTheAssetOrNone) {
    auto found = std::make_shared<engine::ResourceRequest>();
    auto missing = std::make_shared<engine::ResourceRequest>();
    std::any a;
    std::any b = 1;
    auto t1 = [](auto r, std::any& out) -> engine::Task<void> { out = co_await GetAwaiter(r); }(found, a);
    auto t2 = [](auto r, std::any& out) -> engine::Task<void> { out = co_await GetAwaiter(r); }(missing, b);
    found->Complete(std::string("sprite"));
    // Completing with an empty value still resumes the waiter, which then gets an empty result.
    missing->Complete({});
    engine.Step();
    EXPECT_EQ(std::any_cast<std::string>(a), "sprite");
    EXPECT_FALSE(b.has_value());
}

TEST_F(CoroutineAwaiterTest, OnlyTheLaterContinuationRuns) {
    runtime::CoroutineAwaiter awaiter;
    int first = 0;
    int second = 0;
    awaiter.OnCompleted([&] { ++first; });
    // Replaces the first continuation instead of joining it, unlike CallbackOperation, which runs
    // them all in order.
    awaiter.OnCompleted([&] { ++second; });
    awaiter.NotifyCompleted();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_THROW(awaiter.OnCompleted([] {}), std::logic_error);
    runtime::CoroutineAwaiter pending;
    EXPECT_THROW(pending.GetResult(), std::logic_error);
}

TEST_F(CoroutineAwaiterTest, AWaitAskedForOnAWorkerStartsWhenMainDrains) {
    std::shared_ptr<runtime::CoroutineAwaitable> awaitable;
    std::thread([&] {
        awaitable = std::make_shared<runtime::CoroutineAwaitable>(GetAwaiter(engine::WaitUntil{[] { return true; }}));
    }).join();
    // The worker only queued the start of the wait; the condition is already true, but it is not
    // looked at until main steps.
    EXPECT_EQ(engine.MainQueue().Pending(), 1u);
    engine.StepFrames(2); // the first frame drains the start, the second resumes it
    EXPECT_TRUE(awaitable->GetAwaiter().IsCompleted());
}
