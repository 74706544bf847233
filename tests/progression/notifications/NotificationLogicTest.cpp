// The week's reminders: slots and messages by start time, the timer's week-ahead slot and the host.
#include "progression/notifications/NotificationLogic.h"

#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TimeZone.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "progression/notifications/NotificationHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

constexpr std::int64_t MsPerHour = 3'600'000;

// Reads the calendar fields as if they were UTC, so the result is a wall-clock reading in
// milliseconds and equals a real UTC instant only where the zone's offset is zero. For 9:30 it
// adds (9 * 60 + 30) * 60'000 = 34'200'000 to the day's start.
std::int64_t LocalMs(int y, unsigned m, unsigned d, int h, int min = 0) {
    using namespace std::chrono;
    const sys_days date{year{y} / month{m} / day{d}};
    return duration_cast<milliseconds>(date.time_since_epoch()).count() + (h * 60 + min) * 60'000LL;
}

/// Central European time: UTC+1, UTC+2 from the last Sunday of March 01:00 UTC (2026-03-29).
struct SummerZone final : engine::TimeZone {
    static constexpr std::int64_t Change = 1774746000000; // 2026-03-29 01:00 UTC
    // The instant of the change itself already takes the summer offset: local time jumps from just
    // under 02:00 to 03:00.
    std::int64_t ToLocalMs(std::int64_t utc) override { return utc + (utc >= Change ? 2 : 1) * MsPerHour; }
    std::int64_t ToUtcMs(std::int64_t local) override {
        // Tests the summer reading first. Local 12:00 on 29 March gives 10:00 UTC, which is past
        // the change, so two hours come off. A local 02:30 that night does not exist; it gives
        // 00:30 UTC, before the change, so one hour comes off and the result is 01:30 UTC.
        return local - (local - 2 * MsPerHour >= Change ? 2 : 1) * MsPerHour;
    }
};

// One recorded reminder. The defaulted comparison covers both members, so a whole schedule can be
// checked against a literal list in one expectation.
struct Scheduled {
    int index;
    std::string time;
    bool operator==(const Scheduled&) const = default;
};

// Stands in for the real host and keeps what the logic asks for, in call order. The message text
// is dropped; the tests check the index and the local time.
struct Recorder final : INotificationHost {
    std::vector<Scheduled> scheduled;
    void Schedule(int index, const std::string&, std::int64_t localMs) override {
        scheduled.push_back({index, engine::LocalNotifications::LocalText(localMs)});
    }
    std::vector<int> Indices() const {
        std::vector<int> indices;
        for (const auto& s : scheduled) {
            indices.push_back(s.index);
        }
        return indices;
    }
};

// Each test calls Start to build an engine on a hand-set clock, runs the logic against the
// recording host and reads back the entries and the stored "lastIndex". The clock pointer is null
// before the first Start, and it is borrowed: the clock itself is handed on with the engine's
// options.
struct NotificationLogicTest : ::testing::Test {
    engine::ManualWallClock* wall = nullptr;
    std::unique_ptr<engine::Engine> engine;
    Recorder host;

    // A destructor's body runs before the members are destroyed, so the registry is reset while
    // the last engine still exists.
    ~NotificationLogicTest() override { engine::ResetRegistry::ResetAll(); }
    /// An engine whose local time is `localMs` (local = UTC unless a zone is given).
    void Start(std::int64_t utcMs, std::unique_ptr<engine::TimeZone> zone = nullptr) {
        // The old engine must go first. Assigning the new one directly would construct it while
        // the previous one was still alive, which matters for the tests that call Start in a loop.
        engine.reset();
        engine::EngineOptions options;
        auto clock = std::make_unique<engine::ManualWallClock>(utcMs, 0);
        // The raw pointer has to be taken before the move below empties the owner.
        wall = clock.get();
        options.wallClock = std::move(clock);
        options.timeZone = zone ? std::move(zone) : std::make_unique<engine::FixedTimeZone>(0);
        engine = std::make_unique<engine::Engine>(std::move(options));
    }
};

// The 10th gives message 10 mod 7 = 3. Starting before noon leaves all three of today's slots, so
// seven days hold 21 entries, and the last one carries (3 + 20) mod 7 = 2.
TEST_F(NotificationLogicTest, TheTenthAtHalfPastNineStartsAtMessageThree) {
    Start(LocalMs(2026, 3, 10, 9, 30));
    NotificationLogic::StartWeekNotifications(host);
    EXPECT_EQ(host.Indices(), (std::vector<int>{3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2}));
    EXPECT_EQ(host.scheduled.front(), (Scheduled{3, "2026-03-10T12:00"}));
    EXPECT_EQ(host.scheduled[1].time, "2026-03-10T17:00");
    EXPECT_EQ(host.scheduled.back(), (Scheduled{2, "2026-03-16T19:00"}));
    // The stored value is the first index of the run, not the 2 that was scheduled last. The timer
    // below counts on from it to 4.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastIndex", -1), 3);
    // An expiry later that day schedules the next message a week ahead at noon.
    wall->Set(LocalMs(2026, 3, 10, 12, 1));
    host.scheduled.clear();
    NotificationLogic::StartWeekNotificationTimer(host);
    EXPECT_EQ(host.scheduled, (std::vector<Scheduled>{{4, "2026-03-17T12:00"}}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastIndex", -1), 4);
}

// A slot is left out as soon as its hour is reached: 11:59 still has three reminders today, 12:00
// has two, 17:00 has one and 19:00 none.
TEST_F(NotificationLogicTest, TodaysRemindersDependOnTheStartHour) {
    const struct {
        int day, hour, minute;
        std::vector<int> today; // today's indices
        // The six following days always give 18 entries; today's are added to that, as in 18 + 2 =
        // 20 for a start at 12:00.
        int total;
    } cases[] = {
        {10, 0, 0, {3, 4, 5}, 21}, {10, 11, 59, {3, 4, 5}, 21}, {10, 12, 0, {3, 4}, 20}, {10, 16, 59, {3, 4}, 20},
        {10, 17, 0, {3}, 19},      {10, 18, 59, {3}, 19},       {10, 19, 0, {}, 18},     {10, 23, 30, {}, 18},
        {6, 8, 0, {6, 0, 1}, 21}, // wraps before 17:00 and 19:00, not before the first noon
        {7, 13, 0, {0, 1}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " at " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        Start(LocalMs(2026, 3, static_cast<unsigned>(c.day), c.hour, c.minute));
        // The recorder belongs to the fixture and outlives each Start, so the previous row's
        // entries must be dropped here.
        host.scheduled.clear();
        NotificationLogic::StartWeekNotifications(host);
        // A fatal check, because the indexing below needs the entries to exist: with at least 18
        // of them, position today.size(), at most 3, is in range.
        ASSERT_EQ(static_cast<int>(host.scheduled.size()), c.total);
        const std::vector<int> all = host.Indices();
        EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + static_cast<long>(c.today.size())), c.today);
        for (int index : all) {
            EXPECT_TRUE(index >= 0 && index < 7);
        }
        // The next day always starts at noon.
        EXPECT_EQ(host.scheduled[c.today.size()].time.substr(11), "12:00");
    }
}

// The rows pin where the slot changes: 17:59 still gives noon, 18:10 and 19:59 give 17:00, and
// 20:30 gives 19:00. The index is the stored one plus one, 2 to 3 for instance; 6 wraps to 0, and
// an absent key, 7 or -9 also ends at 0.
TEST_F(NotificationLogicTest, TheTimerTakesTheSlotOfTheHourAWeekAheadAndWrapsTheIndex) {
    const struct {
        int hour, minute;
        int stored; // -1: absent
        Scheduled expected;
    } cases[] = {
        {20, 30, -1, {0, "2026-03-17T19:00"}}, {18, 10, 6, {0, "2026-03-17T17:00"}},
        {0, 5, 7, {0, "2026-03-17T12:00"}},    {19, 59, 2, {3, "2026-03-17T17:00"}},
        {17, 59, 5, {6, "2026-03-17T12:00"}},  {12, 0, -9, {0, "2026-03-17T12:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        Start(LocalMs(2026, 3, 10, c.hour, c.minute));
        if (c.stored != -1) {
            engine::PlayerPrefs::SetInt("lastIndex", c.stored);
        } else {
            // Deleted explicitly, so that the row does not depend on an index stored earlier.
            engine::PlayerPrefs::DeleteKey("lastIndex");
        }
        host.scheduled.clear();
        NotificationLogic::StartWeekNotificationTimer(host);
        EXPECT_EQ(host.scheduled, std::vector<Scheduled>{c.expected});
        EXPECT_EQ(engine::PlayerPrefs::GetInt("lastIndex", -1), c.expected.index);
    }
}

TEST_F(NotificationLogicTest, AMonthEndAndASummerTimeChangeKeepTheLocalSlots) {
    Start(LocalMs(2026, 1, 28, 20));
    NotificationLogic::StartWeekNotifications(host);
    EXPECT_EQ(host.scheduled.front().time, "2026-01-29T12:00");
    EXPECT_EQ(host.scheduled.back().time, "2026-02-03T19:00");
    // All slots of the 28th have passed at 20:00, yet the index still comes from the start day:
    // the first entry falls on the 29th, and 29 mod 7 would be 1.
    EXPECT_EQ(host.scheduled.front().index, 0) << "28 mod 7";

    // Saturday 28 March, 10:00 local (09:00 UTC); the clocks go forward in the night.
    Start(LocalMs(2026, 3, 28, 9), std::make_unique<SummerZone>());
    host.scheduled.clear();
    NotificationLogic::StartWeekNotifications(host);
    ASSERT_EQ(host.scheduled.size(), 21u);
    // Three slots remain on the 28th, so entry 3 is the first of the 29th and entry 7 the second
    // of the 30th. Adding fixed 24-hour steps to UTC would move both by an hour.
    EXPECT_EQ(host.scheduled[3].time, "2026-03-29T12:00");
    EXPECT_EQ(host.scheduled[7].time, "2026-03-30T17:00");
    wall->Set(LocalMs(2026, 3, 29, 19)); // 21:00 local in summer time
    host.scheduled.clear();
    NotificationLogic::StartWeekNotificationTimer(host);
    EXPECT_EQ(host.scheduled.front().time, "2026-04-05T19:00");
}

TEST_F(NotificationLogicTest, TheMessagesCarryTheirEmojiAndTheFirstLanguage) {
    Start(LocalMs(2026, 3, 10, 9));
    const auto& messages = NotificationLogic::Messages();
    ASSERT_EQ(messages.size(), 7u);
    // The lengths are UTF-8 bytes: three for U+2728 plus the space make 4, a following U+FE0F adds
    // three more to make 7, and U+1F608 takes four, so 5 with its space.
    EXPECT_EQ(messages[0].substr(0, 4), "\u2728 ");
    EXPECT_EQ(messages[3].substr(0, 7), "\u2601\uFE0F ");
    EXPECT_EQ(messages[3].substr(messages[3].size() - 4), " \u2601");
    EXPECT_EQ(messages[4].substr(messages[4].size() - 7), " \u2615\uFE0F");
    EXPECT_EQ(messages[2].substr(messages[2].size() - 5), " \U0001F608");
    EXPECT_EQ(&NotificationLogic::Messages(), &messages) << "built once";
}

// Turns the two notification events into text lines. The vector is borrowed and must outlive the
// installed object.
struct Events final : IGameAnalytics {
    std::vector<std::string>* lines;
    explicit Events(std::vector<std::string>* l) : lines(l) {}
    void OnNotifyShow(int index) override { lines->push_back("show " + std::to_string(index)); }
    void OnNotifyClick(int index) override { lines->push_back("click " + std::to_string(index)); }
};

TEST_F(NotificationLogicTest, TheHostReplacesTheScheduleAfterASecondAndAddsOnePerExpiry) {
    // Half a minute before noon, so the later one-minute advance passes exactly one slot, the
    // first.
    Start(LocalMs(2026, 3, 10, 11, 59) + 30'000);
    std::vector<std::string> events;
    Analytics::Install(std::make_unique<Events>(&events));
    // A leftover entry that the host has to remove; if it stayed, the count below would be 22.
    engine::LocalNotifications::Schedule({5, "old", LocalMs(2026, 3, 20, 12), 1, "Game_Channel"});
    engine::SceneObject* object = engine::SceneObject::Create("NotificationManager");
    object->AddComponent<NotificationHost>();
    // 50 frames are about 0.83 s of game time, and the 15 that follow bring it to about 1.08 s,
    // just past the wait.
    engine->StepFrames(50, 1.0 / 60.0);
    EXPECT_EQ(engine::LocalNotifications::Pending().size(), 1u) << "waits a second of game time";
    engine->StepFrames(15, 1.0 / 60.0);
    const auto& pending = engine::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 21u);
    EXPECT_EQ(pending.front().channel, "Game_Channel");
    EXPECT_EQ(pending.front().badge, 1);
    EXPECT_EQ(pending.front().body, NotificationLogic::Messages()[3]);
    wall->Advance(60'000); // past 12:00
    engine->Step();
    EXPECT_EQ(events, std::vector<std::string>{"show 3"});
    ASSERT_EQ(pending.size(), 21u) << "one gone, one more a week ahead";
    EXPECT_EQ(engine::LocalNotifications::LocalText(pending.back().localMs), "2026-03-17T12:00");
    EXPECT_EQ(pending.back().index, 4);
    engine::LocalNotifications::Tap(3);
    engine->Step();
    EXPECT_EQ(events.back(), "click 3");
    // Uninstalled before the local vector it writes to goes out of scope.
    Analytics::Install(nullptr);
}

} // namespace
} // namespace game::progression::test
