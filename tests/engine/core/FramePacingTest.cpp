#include "engine/core/FramePacing.h"

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

TEST(FrameLimiter, SleepsTheRestOfEachPeriodOnTheCadence) {
    FrameLimiter limiter(50); // 20 ms frames
    Clock::time_point now{};
    // Frames of uneven cost: each sleep ends exactly on the next 20 ms mark, so nothing drifts.
    struct Case {
        Clock::duration work;
        Clock::duration sleep;
    };
    const Case cases[] = {{0ms, 20ms}, {5ms, 15ms}, {19ms, 1ms}, {0ms, 20ms}, {12ms, 8ms}};
    for (const Case& c : cases) {
        now += c.work;
        const Clock::duration sleep = limiter.Delay(now);
        EXPECT_EQ(sleep, c.sleep);
        now += sleep;
    }
    EXPECT_EQ(now, Clock::time_point{} + 5 * 20ms);
}

TEST(FrameLimiter, ALateFrameStartsTheCadenceAfreshWithoutRushing) {
    FrameLimiter limiter(50);
    Clock::time_point now{};
    now += limiter.Delay(now);
    now += 75ms; // a stall of almost four frames
    EXPECT_EQ(limiter.Delay(now), Clock::duration::zero());
    // The next frame is a whole period after the late one, not on the old marks.
    now += 3ms;
    EXPECT_EQ(limiter.Delay(now), 17ms);
}

TEST(FrameLimiter, SixtyAFrameSecondIsASixtiethOfASecond) {
    FrameLimiter limiter;
    const Clock::duration sleep = limiter.Delay(Clock::time_point{});
    EXPECT_NEAR(std::chrono::duration<double>(sleep).count(), 1.0 / 60, 1e-9);
}

TEST(LockstepPool, WorkQueuedInAFrameRunsBeforeTheNextAndResumesInIt) {
    ThreadPool pool(2);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    int resumedOnFrame = -1;
    {
        EngineOptions options;
        options.lockstepPool = &pool;
        Engine engine(std::move(options));
        EXPECT_TRUE(pool.Lockstep());
        engine.StepFrames(3);
        auto work = [ran] { ran->store(true); };
        Task<void> task = [](ThreadPool& on, decltype(work) fn, int& frame) -> Task<void> {
            co_await RunOnPool(std::move(fn), on);
            frame = Time::frameCount();
        }(pool, work, resumedOnFrame);
        // Held while the frame runs: no worker took it.
        EXPECT_FALSE(pool.Idle());
        EXPECT_FALSE(ran->load());
        engine.Step();
        EXPECT_TRUE(ran->load());
        EXPECT_TRUE(task.IsDone());
        EXPECT_EQ(resumedOnFrame, 4) << "the result lands on the very next frame";
    }
    // With the engine gone the pool runs work as it comes.
    EXPECT_FALSE(pool.Lockstep());
    auto later = std::make_shared<std::atomic<bool>>(false);
    pool.Enqueue([later] { later->store(true); });
    for (int i = 0; i < 1000 && !pool.WaitForProgress(std::chrono::seconds(1)); ++i) {
    }
    EXPECT_TRUE(later->load());
}

} // namespace
} // namespace engine
