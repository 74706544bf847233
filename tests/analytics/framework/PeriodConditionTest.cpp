/*
 * Checks that a configured event is sent only within its time window, counted either from the
 * first open or from the event's own first send. The fixture configures one event of each sort;
 * the tests then move the manual wall clock and count what main records. The last test calls the
 * condition directly with entries it must reject.
 */
#include "analytics/framework/PeriodCondition.h"

#include "analytics/framework/AnalyticsFixture.h"

#include <gtest/gtest.h>

using namespace analytics_test;

namespace {

struct PeriodConditionTest : AnalyticsTest {
    PeriodConditionTest() {
        WithFakeServices();
        // Durations are in hours: day_one ends 24 hours after the first open, first_sent two hours
        // after its first send.
        Settings(R"({"PeriodicReportConfiguration": [
            {"Key": "day_one", "TickType": 0, "Duration": 24},
            {"Key": "first_sent", "TickType": 3, "Duration": 2}]})");
    }
    // Returns the growth of the list, so earlier events do not count: 1 means sent, 0 means held
    // back.
    std::size_t Sent(Kelvra::AnalysisModule& module, const char* name) {
        const std::size_t before = main->events.size();
        module.SendEvent(name, false, {});
        return main->events.size() - before;
    }
};

constexpr std::int64_t Hour = 3'600'000;

} // namespace

TEST_F(PeriodConditionTest, TheWindowIncludesItsLastMillisecond) {
    auto& module = BootReady();
    const std::int64_t firstOpen = Kelvra::Analysis::ICE::UserProfile::GetFirstOpenTime();
    engine.ManualWall()->Set(firstOpen + 24 * Hour);
    EXPECT_EQ(Sent(module, "day_one"), 1u);
    engine.ManualWall()->Set(firstOpen + 24 * Hour + 1);
    EXPECT_EQ(Sent(module, "day_one"), 0u);
    EXPECT_EQ(Sent(module, "unlisted"), 1u);
}

TEST_F(PeriodConditionTest, TheFirstSendIsStampedOnceAndKeptAcrossARestart) {
    auto& module = BootReady();
    engine.ManualWall()->Set(Start + 10 * Hour);
    EXPECT_EQ(Sent(module, "first_sent"), 1u);
    auto archive = runtime::Archives::GetArchive<runtime::IPreferenceArchive>("analysis_send_time");
    EXPECT_EQ(archive->GetLong("first_sent", 0), Start + 10 * Hour);
    // An event without an entry reads the default 0 here and after its send, so it gets no stamp.
    EXPECT_EQ(archive->GetLong("unlisted", 0), 0);
    Sent(module, "unlisted");
    EXPECT_EQ(archive->GetLong("unlisted", 0), 0);
    Flush();
    archive.reset();

    Restart();
    auto& again = BootReady();
    // The stamp is Start + 10 hours, so this is the window's last moment. Had the restart lost the
    // stamp, this send would set a new one and the send a millisecond later would still pass.
    engine.ManualWall()->Set(Start + 12 * Hour);
    EXPECT_EQ(Sent(again, "first_sent"), 1u);
    engine.ManualWall()->Set(Start + 12 * Hour + 1);
    EXPECT_EQ(Sent(again, "first_sent"), 0u);
}

TEST_F(PeriodConditionTest, ADirectTestRejectsUnusableEntriesBeforeReadingAnything) {
    // No profile is loaded: reading a moment would warn.
    console.Clear();
    EXPECT_FALSE(Kelvra::PeriodCondition::Test({"x", Kelvra::TickType::FirstOpenTime, 0}));
    EXPECT_FALSE(Kelvra::PeriodCondition::Test({" ", Kelvra::TickType::FirstOpenTime, 5}));
    EXPECT_FALSE(console.Contains("can only be called after"));
    EXPECT_THROW(Kelvra::PeriodCondition::GetTimestampByTickType(static_cast<Kelvra::TickType>(9), "x"),
                 std::out_of_range);
}
