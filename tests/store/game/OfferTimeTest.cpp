/*
 * Checks the store's time helpers: countdown texts, the coming Monday, the week number, the local
 * clock and the reading of stored ticks. Ticks builds the expected moments, which the tests
 * compare with results for fixed dates or for an engine whose wall clock is set by hand.
 */
#include "store/game/OfferTime.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "ui/widgets/GameTime.h"

#include <gtest/gtest.h>

namespace {

using namespace game::OfferTime;

// The constant moves the origin to 0001-01-01, the form the store saves; 5 January 2026 becomes
// 639031680000000000.
std::int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return game::ui::UI::DateTime::Of(year, month, day, hour, minute, second).ticks + 621'355'968'000'000'000;
}

TEST(OfferTimeTest, CountdownsShowTheTotalHoursOrTheHoursOfTheDay) {
    struct Case {
        std::int64_t seconds;
        const char* total;
        const char* clock;
    };
    // Countdown keeps whole days as hours, while ClockCountdown drops them: 38 hours give 38 and
    // 38 - 24 = 14, and 120 hours give 120 and 0. Negative time reads as zero in both.
    const Case cases[] = {
        {38 * 3600, "38:00:00", "14:00:00"},
        {3600 + 40 * 60, "01:40:00", "01:40:00"},
        {30 * 3600 + 5 * 60 + 9, "30:05:09", "06:05:09"},
        {0, "00:00:00", "00:00:00"},
        {-5, "00:00:00", "00:00:00"},
        {120 * 3600, "120:00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Countdown(c.seconds * TicksPerSecond), c.total) << c.seconds;
        EXPECT_EQ(ClockCountdown(c.seconds * TicksPerSecond), c.clock) << c.seconds;
    }
    // Parts of a second are cut off and not rounded up.
    EXPECT_EQ(Countdown(TicksPerSecond / 2), "00:00:00") << "half a second left";
}

TEST(OfferTimeTest, TheComingMondayAndTheWeekOfTheYear) {
    // 2026-01-03 is a Saturday.
    EXPECT_EQ(DayOfWeek(Ticks(2026, 1, 3, 10)), 6);
    EXPECT_EQ(DayOfWeek(Ticks(2026, 1, 4, 23, 59, 59)), 0);
    EXPECT_EQ(ComingMonday(Ticks(2026, 1, 3, 10)), Ticks(2026, 1, 5));
    EXPECT_EQ(ComingMonday(Ticks(2026, 1, 4, 23, 59, 59)), Ticks(2026, 1, 5));
    // The result lies strictly after the given day, so a Monday gives the one seven days later.
    EXPECT_EQ(ComingMonday(Ticks(2026, 1, 5)), Ticks(2026, 1, 12)) << "a Monday: the next one";
    EXPECT_EQ(ComingMonday(Ticks(2026, 1, 7, 8)), Ticks(2026, 1, 12));
    struct Case {
        int year, month, day, week;
    };
    // Week 1 starts on 1 January and a new week on each Monday. 1 January 2023 is a Sunday, so
    // week 2 starts the next day, and 30 December 2024 is still week 53, not week 1 of 2025.
    const Case weeks[] = {
        {2026, 1, 1, 1}, {2026, 1, 4, 1},    {2026, 1, 5, 2},  {2026, 12, 31, 53}, {2027, 1, 1, 1}, {2023, 1, 1, 1},
        {2023, 1, 2, 2}, {2024, 12, 30, 53}, {2024, 2, 29, 9}, {2018, 1, 1, 1},    {2018, 1, 8, 2},
    };
    for (const Case& c : weeks) {
        EXPECT_EQ(WeekOfYear(Ticks(c.year, c.month, c.day, 12)), c.week) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(OfferTimeTest, NowIsTheLocalWallClockAndBadStoredTicksReadAsAbsent) {
    engine::ScopedTempDataDir dir;
    engine::EngineOptions options;
    // 2026-01-02 22:30 UTC is Saturday 07:30 in a zone nine hours ahead.
    options.wallClock = std::make_unique<engine::ManualWallClock>(1767393000000, 540);
    engine::Engine engine(std::move(options));
    EXPECT_EQ(NowTicks(), Ticks(2026, 1, 3, 7, 30));
    EXPECT_TRUE(IsWeekend());
    EXPECT_EQ(LocalMsOfTicks(TicksOfLocalMs(-1)), -1);

    engine::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(ReadTicks("WeekendSaleTime"));
    WriteTicks("WeekendSaleTime", Ticks(2026, 1, 5));
    EXPECT_EQ(engine::PlayerPrefs::GetString("WeekendSaleTime"), "639031680000000000");
    EXPECT_EQ(ReadTicks("WeekendSaleTime"), Ticks(2026, 1, 5));
    // The whole text must be one integer that fits 64 bits: letters, trailing characters, a
    // leading space, a fraction and a number too large all read as absent.
    for (const char* bad : {"abc", "12x", " 12", "99999999999999999999", "1.5"}) {
        engine::PlayerPrefs::SetString("WeekendSaleTime", bad);
        EXPECT_FALSE(ReadTicks("WeekendSaleTime")) << bad;
    }
    // A minus sign is valid, so a negative count is returned as a value and not taken for damage.
    engine::PlayerPrefs::SetString("WeekendSaleTime", "-5");
    EXPECT_EQ(ReadTicks("WeekendSaleTime"), -5);
}

} // namespace
