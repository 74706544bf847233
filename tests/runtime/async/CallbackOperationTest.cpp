/*
 * Pins down which thread callbacks and continuations run on, and how often. Work handed over on
 * the main context runs at once, while work from another thread waits in a queue until Drain runs
 * it on main. CallbackOperation follows that rule when it completes, keeps its first outcome and
 * rethrows a stored error from GetResult. CountOperation completes in the same way after a set
 * number of Sync calls. Worker threads are joined before Drain, so the checks in between see a
 * settled state.
 */
#include "runtime/async/CallbackOperation.h"

#include "../RuntimeFixture.h"
#include "engine/core/Task.h"
#include "runtime/async/OrvanSyncContext.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using runtime::CallbackOperation;
using runtime::CountOperation;
using runtime::OrvanSyncContext;

namespace {
struct CallbackOperationTest : RuntimeTest {};
} // namespace

TEST_F(CallbackOperationTest, PostRunsInlineOnMainAndLaterFromAWorker) {
    int ran = 0;
    OrvanSyncContext::Post([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    OrvanSyncContext::Post(nullptr); // nothing to run, inline or posted
    std::thread([&] {
        OrvanSyncContext::Post([&] { ++ran; });
        OrvanSyncContext::Post(nullptr);
    }).join();
    // The worker has been joined, so its action was posted but has not run: the count stays at 1
    // until Drain.
    EXPECT_EQ(ran, 1);
    Drain();
    EXPECT_EQ(ran, 2);
    runtime::SyncContextUtil::ThreadMarshaling([&] { ++ran; });
    EXPECT_EQ(ran, 3);
}

TEST_F(CallbackOperationTest, CheckOrvanContextThrowsOffTheMainContext) {
    EXPECT_NO_THROW(OrvanSyncContext::CheckOrvanContext());
    EXPECT_TRUE(OrvanSyncContext::IsOrvanThread());
    std::string message;
    // Starts as true, so the false expected below can only come from the worker.
    bool isOrvan = true;
    std::thread([&] {
        isOrvan = OrvanSyncContext::IsOrvanThread();
        try {
            OrvanSyncContext::CheckOrvanContext();
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
    }).join();
    EXPECT_FALSE(isOrvan);
    EXPECT_EQ(message, "Current Execute Not On Orvan Thread!");
}

TEST_F(CallbackOperationTest, WaitForOrvanThreadHopsBackToMain) {
    const int mainThread = engine::CurrentThreadId();
    int before = 0;
    int after = 0;
    std::atomic<bool> started{false};
    std::thread worker([&] {
        // The lambda captures nothing and takes its references as parameters. The closure is a
        // temporary that is gone by the time the coroutine resumes, so captures would dangle,
        // while parameters live in the coroutine frame.
        [](int& before, int& after) -> engine::Task<void> {
            before = engine::CurrentThreadId();
            co_await OrvanSyncContext::WaitForOrvanThread();
            after = engine::CurrentThreadId();
        }(before, after)
                                           .Detach();
        started = true;
    });
    worker.join();
    EXPECT_NE(before, mainThread);
    // Still 0 after the join: the coroutine is suspended at the co_await and needs the main queue
    // to go on.
    EXPECT_EQ(after, 0);
    Drain();
    EXPECT_EQ(after, mainThread);
    // On main it continues synchronously.
    EXPECT_TRUE(OrvanSyncContext::WaitForOrvanThread().IsCompleted());
}

TEST_F(CallbackOperationTest, CompletionOnTheCreatingContextRunsContinuationsInOrderAtOnce) {
    CallbackOperation<> op;
    std::vector<int> order;
    op.OnCompleted([&] { order.push_back(1); });
    op.Listen([&] { order.push_back(2); });
    op.Callback();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Once the operation has completed, Listen still accepts a callback and runs it, whereas
    // OnCompleted throws.
    op.Listen([&] { order.push_back(3); }); // completed: runs at once
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    try {
        op.OnCompleted([] {});
        FAIL() << "OnCompleted after completion must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Method [OnCompleted] Called after completed in class CoroutineAwaiter.");
    }
}

TEST_F(CallbackOperationTest, GetResultBeforeCompletionThrowsAndErrorsAreRethrown) {
    CallbackOperation<int> op;
    try {
        op.GetResult();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Can not call [GetResult] method before completed.");
    }
    // The error wins over the value: GetResult throws and the 5 is not returned.
    op.NotifyCompleted(5, std::make_exception_ptr(std::runtime_error("failed")));
    EXPECT_THROW(op.GetResult(), std::runtime_error);
    CallbackOperation<int> ok;
    ok.NotifyCompleted(9);
    EXPECT_EQ(ok.GetResult(), 9);
}

TEST_F(CallbackOperationTest, CompletedFromAWorkerResumesTheAwaiterOnMain) {
    const int mainThread = engine::CurrentThreadId();
    for (int round = 0; round < 100; ++round) {
        // Shared ownership keeps the operation alive for both the worker's lambda and the
        // coroutine frame.
        auto op = std::make_shared<CallbackOperation<int>>();
        int thread = 0;
        int value = 0;
        auto task = [](std::shared_ptr<CallbackOperation<int>> op, int& thread, int& value) -> engine::Task<void> {
            value = co_await *op;
            thread = engine::CurrentThreadId();
        }(op, thread, value);
        std::thread([op, round] { op->NotifyCompleted(round); }).join();
        // The result is already set by the joined worker, yet the awaiter does not resume on that
        // thread; it waits for Drain.
        EXPECT_FALSE(task.IsDone());
        Drain();
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(thread, mainThread);
        EXPECT_EQ(value, round);
    }
}

TEST_F(CallbackOperationTest, CountOperationCompletesOnceItsCountIsReached) {
    CountOperation three(3);
    int runs = 0;
    three.OnCompleted([&] { ++runs; });
    three.Sync();
    three.Sync();
    EXPECT_FALSE(three.IsCompleted());
    three.Sync();
    EXPECT_TRUE(three.IsCompleted());
    // A signal beyond the count of 3 is ignored, so the continuation has still run once.
    three.Sync();
    EXPECT_EQ(runs, 1);

    // A count of zero or less has nothing to wait for and is complete from construction.
    CountOperation zero(0);
    EXPECT_TRUE(zero.IsCompleted());
    CountOperation negative(-2);
    EXPECT_TRUE(negative.IsCompleted());
}

TEST_F(CallbackOperationTest, CountOperationSignalledFromManyThreadsRunsItsContinuationOnce) {
    constexpr int kThreads = 8;
    constexpr int kSignals = 1000;
    // The count is 8 * 1000 = 8000, but each thread signals 1010 times, 8080 in all. The 80 extra
    // calls race with the completing one and must not queue the continuation again.
    auto op = std::make_shared<CountOperation>(kThreads * kSignals);
    int runs = 0;
    op->OnCompleted([&] { ++runs; });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([op] {
            for (int i = 0; i < kSignals + 10; ++i) {
                op->Sync();
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(runs, 0); // continuations wait for the main context
    Drain();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(op->IsCompleted());
}

TEST_F(CallbackOperationTest, OnlyTheFirstCompletionCounts) {
    CallbackOperation<> op;
    int runs = 0;
    op.Listen([&] { ++runs; });
    op.NotifyCompleted(std::make_exception_ptr(std::runtime_error("first")));
    // A later success neither runs the listener again nor clears the stored error.
    op.NotifyCompleted(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(op.GetResult(), std::runtime_error);

    auto valued = std::make_shared<CallbackOperation<int>>();
    valued->NotifyCompleted(1);
    valued->NotifyCompleted(2);
    EXPECT_EQ(valued->GetResult(), 1);

    CountOperation count(2);
    int done = 0;
    count.Listen([&] { ++done; });
    count.Sync();
    count.Sync();
    // The second Sync reached the count of 2; this third one must leave done at 1.
    count.Sync();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(count.IsCompleted());
}
