/*
 * Checks the semaphores that coroutines and callbacks wait on: one that is always complete,
 * counting ones, one that combines others, and a pooled one-shot. The common contract is that a
 * signal which completes a semaphore runs the registered continuations once and drops them, so
 * further signals find nothing to resume. Signals run continuations synchronously, which is why
 * the tests read their counters right after the call without stepping an engine. The rest concerns
 * lifetime: what a waiter keeps alive, and what happens when a semaphore goes away during or
 * before a signal.
 */
#include "game/foundation/signals/Semaphore.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Task.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CombineSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/RuntimeSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

// Awaits the semaphore and counts how often the code after the await runs.
engine::Task<void> AwaitAndCount(SemaphorePtr semaphore, int* resumed) {
    // The semaphore is taken by value, so the coroutine frame holds its own reference for as long
    // as the task exists. `resumed` is a plain pointer and must outlive the task.
    co_await semaphore;
    ++*resumed;
}

TEST(CompletedSemaphore, AwaitAndListenGoOnAtOnceButOnCompletedNeverRuns) {
    const auto& completed = CompletedSemaphore::Instance();
    EXPECT_EQ(completed.get(), CompletedSemaphore::Instance().get());
    int resumed = 0;
    auto task = AwaitAndCount(completed, &resumed);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(resumed, 1);

    int listened = 0, registered = 0;
    completed->Listen([&] { ++listened; });
    // On a semaphore that is already complete, Listen calls its function at once, while a function
    // given to OnCompleted is never called.
    completed->OnCompleted([&] { ++registered; });
    // The instance is shared by the whole process, so this call must have no effect; otherwise
    // later awaiters would suspend on it.
    completed->SetCompleted(false);
    EXPECT_TRUE(completed->IsCompleted());
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(registered, 0);
}

TEST(SyncSemaphore, CountsToTheExpectedNumberAndRunsOnce) {
    auto semaphore = SyncSemaphore::WaitingSemaphore(2);
    int resumed = 0;
    auto task = AwaitAndCount(semaphore, &resumed);
    // The count goes from 2 to 1 here and the waiter stays suspended; the next Sync brings it to 0
    // and resumes the waiter inside the call.
    semaphore->Sync();
    EXPECT_FALSE(semaphore->IsCompleted());
    EXPECT_EQ(resumed, 0);
    semaphore->Sync();
    EXPECT_TRUE(semaphore->IsCompleted());
    EXPECT_EQ(resumed, 1);
    semaphore->Sync();
    EXPECT_EQ(resumed, 1);

    // A continuation registered after completion runs at the next signal.
    int late = 0;
    semaphore->OnCompleted([&] { ++late; });
    semaphore->Sync();
    EXPECT_EQ(late, 1);

    // The awaiter's hold on the semaphore ends with the await.
    task = engine::Task<void>();
    // Assigning an empty task destroys the finished frame along with its semaphore parameter. A
    // continuation still stored with a reference to the semaphore would show up here as a higher
    // count.
    EXPECT_EQ(semaphore.use_count(), 1);
}

TEST(SyncSemaphore, ForceSyncAllCompletesOnce) {
    auto semaphore = SyncSemaphore::WaitingSemaphore(3);
    int runs = 0;
    semaphore->Listen([&] { ++runs; });
    // This completes the semaphore in one call although none of the 3 expected signals has come.
    semaphore->ForceSyncAll();
    EXPECT_TRUE(semaphore->IsCompleted());
    EXPECT_EQ(runs, 1);
    semaphore->ForceSyncAll();
    semaphore->Sync();
    EXPECT_EQ(runs, 1);
}

TEST(SyncSemaphore, WaitingSemaphoreNeedsAPositiveCount) {
    EXPECT_THROW(SyncSemaphore::WaitingSemaphore(0), std::invalid_argument);
    EXPECT_THROW(SyncSemaphore::WaitingSemaphore(-1), std::invalid_argument);
    // Only the factory rejects 0; the constructor accepts it and gives a semaphore that is
    // complete from the start.
    EXPECT_TRUE(SyncSemaphore(0).IsCompleted());
}

TEST(SyncSemaphore, AThrowingContinuationStillLetsTheOthersRun) {
    auto semaphore = SyncSemaphore::WaitingSemaphore(1);
    int resumed = 0;
    // The throwing continuation is registered before the waiter, so the waiter resumes only if
    // Sync carries on past the exception and rethrows it afterwards.
    semaphore->OnCompleted([] { throw std::runtime_error("bad"); });
    auto task = AwaitAndCount(semaphore, &resumed);
    EXPECT_THROW(semaphore->Sync(), std::runtime_error);
    EXPECT_EQ(resumed, 1);
    EXPECT_NO_THROW(semaphore->Sync()); // nothing left to run twice
}

TEST(RuntimeSemaphore, JobsFinishedBeforeWaitingCompleteAtStartWaiting) {
    auto semaphore = std::make_shared<RuntimeSemaphore>();
    semaphore->Increase();
    semaphore->Increase();
    semaphore->Sync();
    semaphore->Sync();
    // Two increases and two syncs bring the count back to 0, yet the semaphore is not complete
    // before StartWaiting. Without that rule, quick jobs could complete it while more are still
    // being added.
    EXPECT_FALSE(semaphore->IsCompleted());
    EXPECT_EQ(&semaphore->StartWaiting(), semaphore.get());
    EXPECT_TRUE(semaphore->IsCompleted());
    // A try block is used in place of EXPECT_THROW because the message text is checked too;
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        semaphore->Increase();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Just can increase semaphore when not waiting");
    }
}

TEST(RuntimeSemaphore, TheLastSyncAfterStartWaitingResumesTheWaiter) {
    auto semaphore = std::make_shared<RuntimeSemaphore>();
    semaphore->Increase();
    semaphore->Increase();
    semaphore->Sync();
    // One of the two jobs is still open here, so waiting starts with a count of 1 and the next
    // Sync completes it.
    semaphore->StartWaiting();
    int resumed = 0;
    auto task = AwaitAndCount(semaphore, &resumed);
    EXPECT_EQ(resumed, 0);
    semaphore->Sync();
    EXPECT_EQ(resumed, 1);
    semaphore->Sync();
    EXPECT_EQ(resumed, 1);

    // With no jobs added, the count is already 0 and StartWaiting completes at once.
    RuntimeSemaphore none;
    EXPECT_TRUE(none.StartWaiting().IsCompleted());
}

TEST(CombineSemaphore, CompletesWhenEveryCombinedSemaphoreHas) {
    auto combined = std::make_shared<CombineSemaphore>();
    EXPECT_TRUE(combined->IsCompleted());
    // A semaphore that is already complete adds nothing to wait for, so the combination stays
    // complete. The two pending ones below then both have to finish before the waiter resumes.
    combined->Combine(CompletedSemaphore::Instance());
    EXPECT_TRUE(combined->IsCompleted());

    auto a = SyncSemaphore::WaitingSemaphore(1);
    auto b = AsyncSemaphore::Await();
    combined->Combine(a);
    combined->Combine(b);
    int resumed = 0;
    auto task = AwaitAndCount(combined, &resumed);
    a->Sync();
    EXPECT_EQ(resumed, 0);
    b->Notify();
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(combined->IsCompleted());
}

TEST(CombineSemaphore, NeverRunsItsContinuationTwice) {
    // A continuation registered while an early semaphore has already brought the count to 0:
    // the completion of a semaphore combined later must not resume the waiter again.
    auto combined = std::make_shared<CombineSemaphore>();
    auto first = SyncSemaphore::WaitingSemaphore(1);
    combined->Combine(first);
    int resumed = 0;
    auto task = AwaitAndCount(combined, &resumed);
    first->Sync();
    EXPECT_EQ(resumed, 1);

    auto second = SyncSemaphore::WaitingSemaphore(1);
    combined->Combine(second);
    // This and the following Combine give the combination two more occasions to signal. The
    // waiter's continuation was used up by `first`, so the counter stays at 1.
    second->Sync();
    combined->Combine(CompletedSemaphore::Instance());
    EXPECT_EQ(resumed, 1);
}

TEST(CombineSemaphore, ALateCompletionAfterTheCombineIsGoneIsIgnored) {
    auto pending = SyncSemaphore::WaitingSemaphore(1);
    {
        // The combination is a plain local, so the callback it left in `pending` outlives it and
        // must not reach it through a dangling pointer.
        CombineSemaphore combined;
        combined.Combine(pending);
    }
    EXPECT_NO_THROW(pending->Sync()); // ASan would report a use after free here
}

// The pool is process-wide; the reset registry empties it before each test.
struct AsyncSemaphoreTest : ::testing::Test {};

TEST_F(AsyncSemaphoreTest, TheResetEmptiesThePool) {
    AsyncSemaphore::Await()->NotifyAndRecycle();
    // Checked first, so that the 0 after the reset cannot come from a pool that was empty all
    // along.
    ASSERT_EQ(AsyncSemaphore::PooledCount(), 1);
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(AsyncSemaphore::PooledCount(), 0);
}

TEST_F(AsyncSemaphoreTest, NotifyRunsTheContinuationOnceWithoutPooling) {
    auto semaphore = AsyncSemaphore::Await();
    EXPECT_FALSE(semaphore->IsCompleted());
    int resumed = 0;
    auto task = AwaitAndCount(semaphore, &resumed);
    semaphore->Notify();
    EXPECT_EQ(resumed, 1);
    semaphore->Notify();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(AsyncSemaphore::PooledCount(), 0);
}

TEST_F(AsyncSemaphoreTest, PoolKeepsAtMostThreeAndHandsThemOutIncomplete) {
    // All four are taken out before any is recycled, otherwise the pool would hand the same object
    // out again. Keeping them here also keeps their addresses distinct, so comparing raw pointers
    // below is meaningful.
    std::vector<std::shared_ptr<AsyncSemaphore>> four;
    for (int i = 0; i < 4; ++i) {
        four.push_back(AsyncSemaphore::Await());
    }
    std::set<AsyncSemaphore*> recycled;
    for (auto& s : four) {
        recycled.insert(s.get());
        s->NotifyAndRecycle();
    }
    EXPECT_EQ(AsyncSemaphore::PooledCount(), 3);
    auto again = AsyncSemaphore::Await();
    EXPECT_TRUE(recycled.contains(again.get()));
    EXPECT_FALSE(again->IsCompleted());
    // The first three recycled objects fill the pool, so the fourth finds no room and cannot be
    // the one handed out.
    EXPECT_NE(again.get(), four[3].get()); // the fourth was not kept
}

TEST_F(AsyncSemaphoreTest, ASemaphoreRecycledTwiceIsPooledOnce) {
    auto semaphore = AsyncSemaphore::Await();
    semaphore->NotifyAndRecycle();
    semaphore->NotifyAndRecycle();
    // A second entry for the same object would let two later Await calls share one semaphore, and
    // notifying one user would then resume the other.
    EXPECT_EQ(AsyncSemaphore::PooledCount(), 1);
    auto first = AsyncSemaphore::Await();
    auto second = AsyncSemaphore::Await();
    EXPECT_NE(first.get(), second.get());
}

TEST_F(AsyncSemaphoreTest, RecyclingFromInsideItsOwnContinuationIsSafe) {
    // The waiter drops the last outside reference while NotifyAndRecycle is still running.
    auto semaphore = AsyncSemaphore::Await();
    std::shared_ptr<AsyncSemaphore>* holder = &semaphore;
    semaphore->OnCompleted([holder] { holder->reset(); });
    AsyncSemaphore* raw = semaphore.get();
    // The call goes through the raw pointer because the continuation sets `semaphore` to null
    // midway. NotifyAndRecycle has to hold a reference of its own to survive that and still put
    // the object into the pool.
    raw->NotifyAndRecycle();
    EXPECT_EQ(semaphore, nullptr);
    EXPECT_EQ(AsyncSemaphore::PooledCount(), 1);
    EXPECT_EQ(AsyncSemaphore::Await().get(), raw);
}

} // namespace
} // namespace game
