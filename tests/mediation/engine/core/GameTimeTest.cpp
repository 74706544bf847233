#include "mediation/engine/core/GameTime.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using OrvanMediation::Utils::GameTime;

TEST(GameTime, RoundsHalvesToEven) {
    struct Case {
        GameTime::Ticks ticks;
        std::int64_t seconds;
        std::int64_t milliseconds;
        std::int64_t microseconds;
    };
    const Case cases[] = {
        {104000000, 10, 10400, 10400000}, // 10.4 s
        {106000000, 11, 10600, 10600000}, // 10.6 s
        {105000000, 10, 10500, 10500000}, // 10.5 s: halves go to the even second
        {115000000, 12, 11500, 11500000}, // 11.5 s
        {15000, 0, 2, 1500},              // 1.5 ms rounds to 2
        {25000, 0, 2, 2500},              // 2.5 ms rounds to 2
        {25001, 0, 3, 2500},              // just over the half
        {19, 0, 0, 1},                    // microseconds truncate
        {-5000, 0, 0, -500},              // -0.5 ms before the epoch: the even 0 ms; microseconds truncate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(GameTime::SecondsOf(c.ticks), c.seconds);
        EXPECT_EQ(GameTime::MillisecondsOf(c.ticks), c.milliseconds);
        EXPECT_EQ(GameTime::MicrosecondsOf(c.ticks), c.microseconds);
    }
}

TEST(GameTime, ReadsTheEnginesWallClock) {
    engine::Engine engine;
    engine.ManualWall()->Set(10500);
    EXPECT_EQ(GameTime::GetTimestamps(), 10500);
    EXPECT_EQ(GameTime::GetTimeSeconds(), 10);
    EXPECT_EQ(GameTime::GetTimeMicroSeconds(), 10500000);
    engine.ManualWall()->Set(11500);
    EXPECT_EQ(GameTime::GetTimeSeconds(), 12);
    auto moment = std::chrono::system_clock::time_point(std::chrono::microseconds(2500));
    EXPECT_EQ(GameTime::GetTimestamps(moment), 2);
}
