/*
 * Checks the shared Firebase start-up: one dependency check serves several callers, and its
 * outcome reaches them on the main thread. The backend is scripted to hold, answer or throw, while
 * a small coroutine records the result and the thread it resumes on. Both the backend and the
 * FirebaseUtil singleton keep state between tests, so the fixture resets the pair before and after
 * each one.
 */
#include "runtime/services/FirebaseUtil.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Task.h"
#include "engine/platform/AnalyticsBackend.h"
#include "runtime/FrameworkFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Kelvra::InitResult;

namespace {
// An empty results list means the coroutine is still waiting. The coroutine writes to these
// members, so a Waiter must outlive the task that Await returns.
struct Waiter {
    std::vector<InitResult> results;
    std::vector<int> threads;
    engine::Task<void> Await() {
        InitResult result = co_await *Kelvra::FirebaseUtil::Instance().Init();
        results.push_back(result);
        threads.push_back(engine::CurrentThreadId());
    }
};
} // namespace

struct FirebaseUtilTest : FrameworkTest {
    FirebaseUtilTest() {
        engine::AnalyticsBackend::Reset();
        Kelvra::FirebaseUtil::Instance().Reset();
    }
    ~FirebaseUtilTest() override {
        engine::AnalyticsBackend::Reset();
        Kelvra::FirebaseUtil::Instance().Reset();
    }
};

TEST_F(FirebaseUtilTest, ServicesShareOneCheckAndItsResultArrivesOnTheMainThread) {
    // Hold leaves the check pending until CompletePending, so the second waiter arrives while the
    // first one's check is still running.
    engine::AnalyticsBackend::Script(engine::AnalyticsBackend::Mode::Hold);
    Waiter first;
    Waiter second;
    auto a = first.Await();
    auto b = second.Await();
    EXPECT_EQ(engine::AnalyticsBackend::CheckCount(), 1);
    std::thread sdk([] { engine::AnalyticsBackend::CompletePending(engine::DependencyStatus::Available); });
    sdk.join();
    EXPECT_TRUE(first.results.empty()) << "settled on the SDK's thread";
    Drain();
    EXPECT_EQ(first.results, std::vector<InitResult>{InitResult::Success});
    EXPECT_EQ(second.results, std::vector<InitResult>{InitResult::Success});
    EXPECT_EQ(first.threads, std::vector<int>{engine::CurrentThreadId()});
    // Once settled, Init keeps handing out the same awaitable and starts no further check, so the
    // count below stays at 1.
    EXPECT_EQ(Kelvra::FirebaseUtil::Instance().Init(), Kelvra::FirebaseUtil::Instance().Init());
    EXPECT_EQ(engine::AnalyticsBackend::CheckCount(), 1);
}

TEST_F(FirebaseUtilTest, AnythingButAvailableIsFailure) {
    struct Case {
        const char* name;
        engine::AnalyticsBackend::Mode mode;
        engine::DependencyStatus status;
        InitResult result;
    };
    const Case cases[] = {
        {"available", engine::AnalyticsBackend::Mode::Answer, engine::DependencyStatus::Available, InitResult::Success},
        {"missing", engine::AnalyticsBackend::Mode::Answer, engine::DependencyStatus::UnavailableMissing,
         InitResult::Failure},
        {"updating", engine::AnalyticsBackend::Mode::Answer, engine::DependencyStatus::UnavailableUpdating,
         InitResult::Failure},
        {"start throws", engine::AnalyticsBackend::Mode::ThrowOnStart, engine::DependencyStatus::Available,
         InitResult::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset this case would get the result of the one before, because the
        // singleton runs its check once and keeps the answer.
        Kelvra::FirebaseUtil::Instance().Reset();
        engine::AnalyticsBackend::Script(c.mode, c.status);
        Waiter waiter;
        auto task = waiter.Await();
        // Pumps the main queue until the coroutine has its result. The assertion ends the test if
        // none arrives, before the comparisons below.
        ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !waiter.results.empty(); }));
        EXPECT_EQ(waiter.results, std::vector<InitResult>{c.result});
        EXPECT_EQ(waiter.threads, std::vector<int>{engine::CurrentThreadId()});
    }
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "dependency check"));
}
