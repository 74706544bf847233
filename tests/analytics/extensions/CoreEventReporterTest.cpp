/*
 * Checks how counted events complete a core event. Send passes in single events, which are counted
 * against the thresholds of a declared group; when all are reached, the core event goes out with
 * its counts. Declarations come from the remote configuration and are kept with the progress in a
 * record on disk. Restart leaves that record in place, so a later BootWith continues from it
 * unless the test removes the file. Tests set the wall clock with At and raise the minute check
 * with Minute.
 */
#include "ExtensionsFixture.h"
#include "runtime/archives/JsonStorage.h"

#include <fstream>
#include <sstream>

namespace extensions_test {
namespace {

using Kelvra::RemoteConfig::FetchResult;

// Completing it takes two sends of a and one of b. The adjust_key shows up on the attribution side
// as "event tok".
const char* Group = R"([{"event_name":"core","adjust_key":"tok","event_group":[
    {"event_name":"a","send_threshold":2},{"event_name":"b","send_threshold":1}]}])";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ExtensionsTest, CoreEventCompletesWithTheCountsAndStartsAgain) {
    BootWith({{"core_event_config", Group}});
    Send("a");
    Send("b");
    // So far a stands at 1 of 2. That b has reached its threshold does not complete the group
    // alone.
    EXPECT_TRUE(sent.Named("core").empty());
    Send("a");
    auto core = sent.Named("core");
    ASSERT_EQ(core.size(), 1u);
    ASSERT_EQ(core[0].Parameters.size(), 2u);
    EXPECT_EQ(core[0].Parameters[0], Kelvra::EventParameter("a", 2));
    EXPECT_EQ(core[0].Parameters[1], Kelvra::EventParameter("b", 1));
    EXPECT_EQ(sent.attribution, std::vector<std::string>{"event tok"});

    Send("a"); // a new count
    auto& info = Core()->Record()->CoreEventInfos.at(0);
    // The count starts again from 1 and does not go on to 3, while IsAced keeps saying that the
    // event was completed once.
    EXPECT_EQ(info.CoreDict.Dictionary.at("a"), 1);
    EXPECT_TRUE(info.IsAced);
    // The progress is on disk after each counted send.
    EXPECT_NE(ReadFile(Kelvra::StorageExtension::StoragePath("CoreEventRecord")).find(R"("keys":["a"],"values":[1])"),
              std::string::npos);
}

TEST_F(ExtensionsTest, CoreEventShotsFollowTheRateAndSingleEventsStop) {
    struct Case {
        const char* rate;
        std::vector<double> draws;
        std::size_t sends;
    };
    // The whole part of the rate gives certain sends and the fraction is the chance of one more:
    // 1.5 sends twice for draw 0.49 and once for 0.5, since the draw must be below the fraction.
    // Rates 0 and -0.5 send nothing, yet the event still counts as completed.
    const Case cases[] = {{"2", {}, 2}, {"0", {}, 0}, {"1.5", {0.49}, 2}, {"1.5", {0.5}, 1}, {"-0.5", {0.0}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        Restart();
        // The record survives a restart, and one that already holds a completed single event would
        // stop the next case from counting.
        std::filesystem::remove(Kelvra::StorageExtension::StoragePath("CoreEventRecord"));
        draws = c.draws;
        BootWith(
            {{"core_event_config", std::string(R"([{"event_name":"core","single_event":true,"multi_shots_rate":)") +
                                       c.rate + R"(,"event_group":[{"event_name":"a","send_threshold":1}]}])"}});
        Send("a");
        EXPECT_EQ(sent.Named("core").size(), c.sends);
        EXPECT_TRUE(Core()->Record()->CoreEventInfos.at(0).IsAced);
        Send("a"); // single event: no more counting
        EXPECT_EQ(sent.Named("core").size(), c.sends);
    }
}

TEST_F(ExtensionsTest, CoreEventWindowsOnTheWallClock) {
    BootWith({{"core_event_config", R"([{"event_name":"core","event_begin":24,"event_end":48,"time_limit":72,
        "event_group":[{"event_name":"a","send_threshold":1}]}])"}});
    struct Case {
        double hours;
        bool sent;
    };
    // Hours since the record was made. The counting window includes its beginning, so 24 counts,
    // and 48.5 lies past its end at 48.
    const Case cases[] = {{1, false}, {23.9, false}, {24, true}, {47.5, true}, {48.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        // All cases run in one session, so earlier sends have to be dropped before counting again.
        sent.events.clear();
        At(c.hours);
        Send("a");
        EXPECT_EQ(sent.Named("core").size(), c.sent ? 1u : 0u);
    }
    // Past the report window's end nothing is counted, whatever the counting window says.
    Restart();
    // The clock goes back before the boot, because the windows are measured from the time at which
    // the new record is made.
    At(0);
    std::filesystem::remove(Kelvra::StorageExtension::StoragePath("CoreEventRecord"));
    BootWith({{"core_event_config",
               R"([{"event_name":"core","time_limit":72,"event_group":[{"event_name":"a","send_threshold":1}]}])"}});
    // Exactly at the limit is already outside: the end of the report window does not belong to it.
    At(72);
    Send("a");
    EXPECT_TRUE(sent.Named("core").empty());
    EXPECT_TRUE(Core()->Record()->CoreEventInfos.at(0).CoreDict.Dictionary.empty());
}

TEST_F(ExtensionsTest, CoreEventSnapshotsWaitForTheReportWindowAndAreCapped) {
    BootWith({{"core_event_config", R"([{"event_name":"core","adjust_key":"tok","time_limit_begin":1,
        "event_group":[{"event_name":"a","send_threshold":2}]}])"}});
    for (int i = 0; i < 120; ++i) {
        Send("a");
    }
    EXPECT_TRUE(sent.Named("core").empty());
    // Two sends make one completion, so 120 sends make 60, of which 50 snapshots are kept.
    EXPECT_EQ(Core()->Record()->CoreEventInfos.at(0).CoreEventGroupStorage.size(), 50u);
    Minute(); // still inside the first hour
    EXPECT_TRUE(sent.Named("core").empty());

    At(1.01);
    Minute();
    auto core = sent.Named("core");
    ASSERT_EQ(core.size(), 50u);
    EXPECT_EQ(core[0].Parameters, std::vector<Kelvra::EventParameter>{Kelvra::EventParameter("a", 2)});
    EXPECT_TRUE(sent.attribution.empty()) << "snapshots track no attribution event";
    EXPECT_TRUE(Core()->Record()->CoreEventInfos.at(0).CoreEventGroupStorage.empty());
    // Sent once: the record on disk holds no snapshot any more.
    Restart();
    // The empty configuration brings no new declarations, so what is checked next was loaded from
    // disk.
    BootWith({{"core_event_config", ""}});
    EXPECT_TRUE(Core()->Record()->CoreEventInfos.at(0).CoreEventGroupStorage.empty());
}

TEST_F(ExtensionsTest, CoreEventTimerHostRaisesEveryMinuteOfGameTime) {
    BootWith({});
    int minutes = 0;
    auto& host = Kelvra::CoreEvent::TimerHostUtil::Instance();
    EXPECT_EQ(host.gameObject()->name(), "UserValueEventUtil");
    const int id = host.AddEveryMinuteEvent([&] { ++minutes; });
    // Frames of a quarter second (the engine caps a frame's delta at a third).
    engine.StepFrames(59 * 4, 0.25);
    EXPECT_EQ(minutes, 0);
    engine.StepFrames(2 * 4, 0.25);
    EXPECT_EQ(minutes, 1);
    engine.SetTimeScale(0);
    engine.StepFrames(120 * 4, 0.25);
    EXPECT_EQ(minutes, 1) << "the game clock holds at time scale 0";
    engine.SetTimeScale(1);
    engine.StepFrames(60 * 4, 0.25);
    EXPECT_EQ(minutes, 2);
    // The callback refers to the local counter and the host is a shared instance, so it must be
    // gone before the counter is.
    host.RemoveEveryMinuteEvent(id);
}

TEST_F(ExtensionsTest, CoreEventCountsQueuedSendsAndKeepsDeclarationsWhenTheFetchFails) {
    Boot();
    Send("a"); // before the fetch has ended
    Send("b");
    EXPECT_FALSE(Core()->IsRunning());
    Remote()->values = {{"core_event_config", Group}};
    Remote()->Complete(FetchResult::Success);
    engine.MainQueue().DrainUntilIdle();
    // The sends made before the fetch ended were queued and are counted now. With a at 1 and b at
    // 1, one more a completes the event.
    EXPECT_EQ(Core()->Record()->CoreEventInfos.at(0).CoreDict.Dictionary.at("a"), 1);

    Restart();
    // The empty list comes with a failed fetch and is not applied. The single send below completes
    // the event because both counts were stored before the restart.
    BootWith({{"core_event_config", "[]"}}, FetchResult::Failure);
    Send("a");
    ASSERT_EQ(sent.Named("core").size(), 1u) << "the stored declarations stay in force";

    // A value that does not map is logged; the stored list stays.
    for (const char* bad : {"{not json", R"({"event_name":"x"})", R"([{"event_group":"a"}])"}) {
        SCOPED_TRACE(bad);
        Restart();
        console.Clear();
        BootWith({{"core_event_config", bad}});
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "K_CORE_EVENT : "));
        EXPECT_EQ(Core()->Record()->CoreEventSet.count("a"), 1u);
    }
    // As does one nested past the depth bound.
    Restart();
    BootWith({{"core_event_config", std::string(100, '[') + std::string(100, ']')}});
    EXPECT_EQ(Core()->Record()->CoreEventSet.count("a"), 1u);
}

TEST_F(ExtensionsTest, CoreEventStartTimeIsStoredWhenTheRecordIsMade) {
    BootWith({{"core_event_config",
               R"([{"event_name":"core","time_limit":24,"event_group":[{"event_name":"a","send_threshold":1}]}])"}});
    const std::string text = ReadFile(Kelvra::StorageExtension::StoragePath("CoreEventRecord"));
    EXPECT_NE(text.find(R"("StartDateTimeString":"01/01/2026 00:00:00")"), std::string::npos) << text;
    // A restart a day later, before any counted send, keeps the window where it was.
    Restart();
    // 30 hours is past the limit of 24 from the first boot. Had the restart set a new start time,
    // the send would lie inside the window and be reported.
    At(30);
    BootWith({{"core_event_config", ""}});
    Send("a");
    EXPECT_TRUE(sent.Named("core").empty());
}

TEST_F(ExtensionsTest, CoreEventKeysAttachToTheFirstInfo) {
    BootWith({{"core_event_config", R"([{"event_name":"first","event_group":[{"event_name":"a","send_threshold":1}]},
        {"event_name":"first","event_group":[{"event_name":"b","send_threshold":1}]}])"}});
    EXPECT_EQ(Core()->Record()->CoreEventInfos.size(), 2u) << "one list with a key twice makes two infos";
    Restart();
    // An entry without event_key is found again by its event_name, so this key points to the infos
    // stored as "first". The entry attaches to info 0 only, which leaves info 1 without a
    // condition.
    BootWith({{"core_event_config", R"([{"event_key":"first","event_name":"renamed",
        "event_group":[{"event_name":"a","send_threshold":1}]}])"}});
    Send("a");
    ASSERT_EQ(sent.Named("first").size(), 1u) << "the name first stored is kept";
    EXPECT_TRUE(sent.Named("renamed").empty());
    EXPECT_EQ(Core()->Record()->CoreEventInfos.at(1).Condition, nullptr);
}

} // namespace
} // namespace extensions_test
