/*
 * Checks time conversions and random bit arrays against worked numbers. The time tests hand an
 * engine a wall clock set by hand, and in one case a fixed time zone, then call GameTime, which
 * takes no engine argument and so depends on the one alive at that moment. The random tests drive
 * RandomUtils through FieldRandom, either seeded or with a scripted source, and read the resulting
 * BitArray through two small helpers. FieldRandom's source is shared state, so a fixture resets it
 * after each test.
 */
#include "ui/widgets/GameTime.h"

#include "engine/core/Engine.h"
#include "engine/core/TimeZone.h"
#include "game/field/board/FieldRandom.h"
#include "ui/widgets/RandomUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::ui {
namespace {

using UI::DateTime;
using UI::DateTimeKind;
using UI::GameTime;

// Milliseconds since 1970, by integer division of the date's ticks (10 000 to a millisecond). No
// zone shift takes place, so a caller with a local clock reading has to take the offset off
// itself.
std::int64_t UtcMs(int y, int mo, int d, int h, int mi = 0) {
    return DateTime::Of(y, mo, d, h, mi).ticks / DateTime::TicksPerMillisecond;
}

TEST(GameTime, DayNumbersFollowTheLocalZone) {
    // 2 January 2024 is day 19 724. Local midnight east of UTC lies on the day before in UTC;
    // the rounded local day count changes at local noon.
    struct Case {
        const char* name;
        int offsetMinutes;
        int localHour;
        int localMinute;
        int nowDeltaDays;
        int timeDays;
    };
    const Case cases[] = {
        {"UTC+8 09:00", 8 * 60, 9, 0, 19723, 19724},
        {"UTC+8 13:00", 8 * 60, 13, 0, 19723, 19725},
        {"UTC-5 09:00", -5 * 60, 9, 0, 19724, 19724},
        {"UTC-5 13:00", -5 * 60, 13, 0, 19724, 19725},
        {"UTC 12:00 exactly (a half goes to even)", 0, 12, 0, 19724, 19724},
        {"UTC 12:01", 0, 12, 1, 19724, 19725},
        {"UTC+8 00:30 (just after local midnight)", 8 * 60, 0, 30, 19723, 19724},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the local reading into UTC: 09:00 at UTC+8 becomes 01:00, and 09:00 at UTC-5
        // becomes 14:00.
        const std::int64_t utc = UtcMs(2024, 1, 2, c.localHour, c.localMinute) - c.offsetMinutes * 60000LL;
        engine::EngineOptions options;
        options.wallClock = std::make_unique<engine::ManualWallClock>(utc, c.offsetMinutes);
        // Built inside the loop so that one case's engine is gone before the next is constructed.
        engine::Engine engine(std::move(options));
        EXPECT_EQ(GameTime::GetNowDeltaDays(), c.nowDeltaDays);
        EXPECT_EQ(GameTime::GetTimeDays(), c.timeDays);
    }
}

TEST(GameTime, StampsConvertByKindAndRoundHalfToEven) {
    engine::EngineOptions options;
    options.wallClock = std::make_unique<engine::ManualWallClock>(2500, 0);
    // The clock's own offset is 0 while this zone is eight hours ahead, so the 04:00 results below
    // can come from the zone alone.
    options.timeZone = std::make_unique<engine::FixedTimeZone>(8 * 60);
    engine::Engine engine(std::move(options));
    EXPECT_EQ(GameTime::GetTimestamps(), 2500);
    EXPECT_EQ(GameTime::GetTimeSeconds(), 2); // 2.5 s goes to the even 2
    // Truncation would also turn 2.5 into 2; 3.5 going to 4 rules it out.
    engine.ManualWall()->Set(3500);
    EXPECT_EQ(GameTime::GetTimeSeconds(), 4);

    const DateTime noon = DateTime::Of(2024, 1, 2, 12, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(GameTime::GetTimestamps(noon), UtcMs(2024, 1, 2, 12));
    DateTime local = noon;
    local.kind = DateTimeKind::Local;
    EXPECT_EQ(GameTime::GetTimestamps(local), UtcMs(2024, 1, 2, 4));
    local.kind = DateTimeKind::Unspecified; // read as local too
    EXPECT_EQ(GameTime::GetTimestamps(local), UtcMs(2024, 1, 2, 4));

    // Ticks below a millisecond: 0.5 ms goes to the even neighbour, 1.5 ms to 2.
    EXPECT_EQ(GameTime::GetTimestamps({5000, DateTimeKind::Utc}), 0);
    EXPECT_EQ(GameTime::GetTimestamps({15000, DateTimeKind::Utc}), 2);
    // -14 999 ticks are -1.4999 ms, just short of the half, so the result is -1 and not -2.
    EXPECT_EQ(GameTime::GetTimestamps({15001 - 30000, DateTimeKind::Utc}), -1);

    // Whole days, truncated toward zero on both sides of the epoch.
    EXPECT_EQ(GameTime::GetDeltaDays(DateTime::Of(1970, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc)), 0);
    // Eleven hours before the epoch is about -0.46 days; flooring would give -1.
    EXPECT_EQ(GameTime::GetDeltaDays(DateTime::Of(1969, 12, 31, 13, 0, 0, 0, DateTimeKind::Utc)), 0);
    // One minute before midnight: rounding would already give 19725.
    EXPECT_EQ(GameTime::GetDeltaDays(DateTime::Of(2024, 1, 2, 23, 59, 0, 0, DateTimeKind::Utc)), 19724);
}

int SetCount(const BitArray& bits) {
    int n = 0;
    for (int i = 0; i < bits.Length(); ++i) {
        n += bits.Get(i) ? 1 : 0;
    }
    return n;
}

// Walks the indices upward, so the result is in ascending order and says nothing about the order
// in which the bits were drawn.
std::vector<int> SetPositions(const BitArray& bits) {
    std::vector<int> at;
    for (int i = 0; i < bits.Length(); ++i) {
        if (bits.Get(i)) {
            at.push_back(i);
        }
    }
    return at;
}

struct RandomUtilsTest : ::testing::Test {
    // The collision test installs a lambda that refers to its own local counter. Left in place, it
    // would outlive that counter and be called by a later draw.
    void TearDown() override { FieldRandom::SetSource({}); }
};

TEST_F(RandomUtilsTest, SetsExactlyTheAskedCount) {
    struct Case {
        int maxExclusive;
        int count;
        int length;
        int set;
    };
    // A count above the size is held to the size: 7 of 5 sets 5. Counts above half, such as 8 of
    // 10, take the route that clears bits from a full array.
    const Case cases[] = {{5, 7, 5, 5},   {5, 5, 5, 5},   {0, 0, 0, 0}, {10, 0, 10, 0},
                          {10, 3, 10, 3}, {10, 8, 10, 8}, {1, 1, 1, 1}, {64, 40, 64, 40}};
    FieldRandom::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxExclusive) + ", " + std::to_string(c.count));
        const BitArray bits = RandomUtils::GetRandomArray(c.maxExclusive, c.count);
        EXPECT_EQ(bits.Length(), c.length);
        EXPECT_EQ(SetCount(bits), c.set);
    }
}

TEST_F(RandomUtilsTest, CollisionsPastTenRedrawsFillFromTheLowIndices) {
    int draws = 0;
    // Ignores the range asked for and returns the same index each time, which forces a collision
    // on each draw after the first.
    FieldRandom::SetSource([&](int, int) {
        ++draws;
        return 3;
    });
    // Setting 4 of 10: the first draw sets 3, then every draw collides; after 10 redraws the
    // remaining turns are used up and 0, 1 and 2 are set in order.
    EXPECT_EQ(SetPositions(RandomUtils::GetRandomArray(10, 4)), (std::vector<int>{0, 1, 2, 3}));
    // The ten redraws are one budget for the whole call. The second turn spends them all, so turns
    // three and four draw once each: 14 draws.
    EXPECT_EQ(draws, 1 + (1 + 10) + 1 + 1); // a turn's draw and its redraws

    // Clearing 2 of 10 (8 set): 3 is cleared, then index 0.
    draws = 0;
    EXPECT_EQ(SetPositions(RandomUtils::GetRandomArray(10, 8)), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(draws, 1 + (1 + 10));
}

TEST_F(RandomUtilsTest, TheSameSeedDrawsTheSameSet) {
    FieldRandom::Seed(42);
    const BitArray first = RandomUtils::GetRandomArray(30, 9);
    // Seeding again restarts the sequence; without it the second array would continue from where
    // the first stopped.
    FieldRandom::Seed(42);
    EXPECT_EQ(RandomUtils::GetRandomArray(30, 9), first);
}

} // namespace
} // namespace game::ui
