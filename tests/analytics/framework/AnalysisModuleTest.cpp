/*
 * Drives the analytics module with two recording fake backends and checks what reaches them and
 * the module's observers. A test boots the module, makes calls on it, and compares the journal
 * that both backends share, the strings its own observers collect, or the captured console. Boot
 * leaves the start-up pending, so the calls that follow are held, while BootReady drains the main
 * queue until the start-up is over. The start-up sets three user properties on both backends, so
 * tests that compare the whole journal after BootReady clear it first.
 */
#include "analytics/framework/AnalysisModule.h"

#include "analytics/framework/AnalyticsFixture.h"
#include "analytics/framework/UserProfile.h"

#include <gtest/gtest.h>

#include <thread>

using namespace analytics_test;
using Kelvra::EventParameter;
using Kelvra::ModuleStatus;
using Kelvra::Service::Platform;

namespace {

// The fakes are planned in the constructor because the plan has to be in place before a test body
// calls Boot.
struct AnalysisModuleTest : AnalyticsTest {
    AnalysisModuleTest() { WithFakeServices(); }

    std::vector<std::string> observed;
    // Events and properties go into one vector, so their relative order can be compared too.
    // Called after BootReady, it does not see the properties that the start-up set.
    void Observe(Kelvra::IAnalysis& analysis) {
        analysis.AddOnSendEvent(
            [this](Kelvra::IAnalysis&, const Kelvra::EventInfo& e) { observed.push_back(e.ToString()); });
        analysis.AddOnSetUserProperty(
            [this](Kelvra::IAnalysis&, const Kelvra::PropertyInfo& p) { observed.push_back(p.Key + "=" + p.Value); });
    }
};

// Works only while the timestamp is the last parameter and is held as a 64-bit integer; std::get
// throws for a value of another type.
std::int64_t Timestamp(const Kelvra::EventInfo& event) { return std::get<std::int64_t>(event.Parameters.back().Value); }

} // namespace

TEST_F(AnalysisModuleTest, CallsBeforeTheStartUpAreDeliveredAfterItInCallOrderAndStampedAtDelivery) {
    auto& module = Boot();
    ASSERT_EQ(module.CurrentStatus(), ModuleStatus::Uninitialized); // the profile loads on a worker
    module.SetUserProperty("early", "1");
    Kelvra::AnalysisExtension::SendEvent(module, "first");
    module.SendEvent("second", false, {{"n", 2}});
    // The clock moves while the three calls are still held. A stamp taken at the call would read
    // Start, one taken at delivery reads Start + 5000.
    engine.ManualWall()->Set(Start + 5000);
    EXPECT_TRUE(journal.lines.empty());

    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return module.CurrentStatus() == ModuleStatus::Initialized; }));
    // The profile's own properties were set in the start-up, after the early calls. Its first-open time
    // is read when the profile's load resumes, which may be before or after the clock moved.
    const std::string firstOpen = std::to_string(Kelvra::Analysis::ICE::UserProfile::GetFirstOpenTime());
    EXPECT_TRUE(firstOpen == std::to_string(Start) || firstOpen == std::to_string(Start + 5000)) << firstOpen;
    // Each held call goes to social and then to main before the next one is delivered, hence the
    // pairs. The property comes ahead of the events only because it was called first: the module
    // keeps call order and does not sort by kind.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"social property early=1", "main property early=1", "social event first",
                                        "main event first", "social event second", "main event second",
                                        "social property activedays=1", "main property activedays=1",
                                        "social property lib_first_open_timestamp=" + firstOpen,
                                        "main property lib_first_open_timestamp=" + firstOpen,
                                        "social property installDays=0", "main property installDays=0"}));
    ASSERT_EQ(main->events.size(), 2u);
    EXPECT_EQ(Timestamp(main->events[0]), Start + 5000);
    // The caller's own parameters stay in front, since the module appends its two at the end.
    EXPECT_EQ(main->events[1].Parameters.front(), (EventParameter{"n", 2}));
}

TEST_F(AnalysisModuleTest, EveryEventEndsWithTheNetworkThenTheTimestampNeverMerged) {
    engine::AppUsageStandIns::Register(""); // the monitor has not reported yet
    auto& module = BootReady();
    module.SendEvent("empty", false, {});
    module.SendEvent("dup", false, {{"lib_event_timestamp", 7}});
    // Reported between two sends: the last event must carry the new status, so the status is read
    // for each event and not once at the start-up.
    engine::AppUsageStandIns::ReportNetwork("4G");
    module.SendEvent("after", false, {});

    ASSERT_EQ(main->events.size(), 3u);
    EXPECT_EQ(main->events[0].Parameters,
              (std::vector<EventParameter>{{"lib_net_status", "null"}, {"lib_event_timestamp", Start}}));
    // The caller's 7 stays in first place and the module's own stamp is still appended, so the key
    // occurs twice. Code that wants the module's stamp must read the last parameter.
    EXPECT_EQ(main->events[1].Parameters,
              (std::vector<EventParameter>{
                  {"lib_event_timestamp", 7}, {"lib_net_status", "null"}, {"lib_event_timestamp", Start}}));
    EXPECT_EQ(main->events[2].Parameters.front(), (EventParameter{"lib_net_status", "4G"}));
}

TEST_F(AnalysisModuleTest, AFilterNarrowsTheBackendsButObserversSeeEveryEvent) {
    auto& module = BootReady();
    Observe(module);
    // The predicate is asked about a backend's platform. The fixture gives social the platform
    // Facebook and main the platform Firebase, so this condition lets only main through.
    auto mainOnly = module.CreateCondition([](Platform p) { return p == Platform::Firebase; });
    auto none = module.CreateCondition([](Platform) { return false; });
    EXPECT_NE(mainOnly, module.CreateCondition([](Platform) { return true; }));
    // Without a predicate there is nothing to narrow, and the module itself comes back as the
    // condition. The casts go through IAnalysis to name the ICondition part whose address is
    // compared.
    EXPECT_EQ(module.CreateCondition(nullptr).get(),
              static_cast<Kelvra::ICondition*>(static_cast<Kelvra::IAnalysis*>(&module)));
    journal.lines.clear();

    Kelvra::AnalysisExtension::SendEvent(*mainOnly, "ads");
    Kelvra::AnalysisExtension::SendEvent(*none, "nowhere");
    mainOnly->SetUserProperty("tier", "2");

    EXPECT_EQ(journal.lines, (std::vector<std::string>{"main event ads", "main property tier=2"}));
    // "nowhere" reached no backend, yet observers get it with the same appended parameters as
    // "ads". The number is the fixture's Start, as the clock was not moved.
    EXPECT_EQ(observed, (std::vector<std::string>{"ads => {lib_net_status:WIFI,lib_event_timestamp:1767225600000}",
                                                  "nowhere => {lib_net_status:WIFI,lib_event_timestamp:1767225600000}",
                                                  "tier=2"}));
}

TEST_F(AnalysisModuleTest, AThrowingBackendOrObserverStarvesNoOne) {
    // Set before BootReady, because configure is applied while the services are being built.
    // social is served before main, so a line from main proves that delivery went on after the
    // throw.
    configure = [](FakeService& social, FakeService&) { social.throwOnEvent = true; };
    auto& module = BootReady();
    // Registered ahead of the recording observer: if its exception ended the round, observed would
    // stay empty.
    module.AddOnSendEvent(
        [](Kelvra::IAnalysis&, const Kelvra::EventInfo&) { throw std::runtime_error("observer broke"); });
    Observe(module);
    journal.lines.clear();

    module.SendEvent("level_pv", false, {});

    EXPECT_EQ(journal.lines, (std::vector<std::string>{"main event level_pv"}));
    EXPECT_EQ(observed.size(), 1u);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "backend broke"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "observer broke"));
}

TEST_F(AnalysisModuleTest, AStartUpThatThrowsFailsTheModuleAndReleasesTheWaitingCalls) {
    engine::JavaRuntime::UnregisterClass(engine::AppUsageStandIns::NetworkMonitorClass);
    auto& module = Boot();
    Observe(module);
    module.SendEvent("waiting", false, {});
    // Waits for any status but Uninitialized. Waiting for Initialized would not end well here,
    // because the start-up fails.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return module.CurrentStatus() != ModuleStatus::Uninitialized; }));

    EXPECT_EQ(module.CurrentStatus(), ModuleStatus::InitializeFailed);
    // The failure is the task's result and not an exception stored in it, so GetResult returns
    // normally.
    ASSERT_TRUE(module.InitTask()->IsCompleted());
    EXPECT_EQ(module.InitTask()->GetResult(), Kelvra::InitResult::Failure);
    module.SendEvent("later", false, {});
    // Neither the call held during the start-up nor the one made after the failure reaches an
    // observer: held calls are dropped, not delivered late.
    EXPECT_TRUE(observed.empty());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "ClassNotFoundException"));
}

TEST_F(AnalysisModuleTest, ACallFromAnotherThreadIsPostedToTheMainThread) {
    auto& module = BootReady();
    journal.lines.clear();
    // The join makes sure that the call has returned before the journal is checked. Nothing has
    // been delivered by then, as the main queue runs only in Flush.
    std::thread([&] { module.SendEvent("from_worker", false, {}); }).join();
    EXPECT_TRUE(journal.lines.empty());
    Flush();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"social event from_worker", "main event from_worker"}));
}

TEST_F(AnalysisModuleTest, AttributionAndCrashCallsReachTheirSubscribersOnceReady) {
    auto& module = Boot();
    std::vector<std::string> seen;
    module.TrackRevenue("lost", 1.0, "USD"); // nobody listens when it is raised
    module.AddOnTrackRevenueEvent(
        [&](Kelvra::IAttribution&, const Kelvra::RevenueEvent& r) { seen.push_back(r.ToString()); });
    module.AddOnTrackTransaction(
        [&](Kelvra::IAttribution&, const Kelvra::Analysis::Transaction& t) { seen.push_back(t.ToString()); });
    module.AddOnSetCrashKey([&](Kelvra::ICrash&, const Kelvra::CrashKey& k) { seen.push_back(k.Key + "=" + k.Value); });
    module.TrackRevenue("tok", 1.99, "USD");
    module.TrackTransaction("order-1", "tok2", 2, "USD");
    module.SetCrashKey("level", "12");
    module.SetUserId("player-7");
    EXPECT_TRUE(seen.empty());
    // Until this drain the calls are merely held, which is why seen is still empty above.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return module.CurrentStatus() == ModuleStatus::Initialized; }));
    // "lost" was kept until ready, and by then a subscriber was there.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "EventToken: lost, Value: 1, Currency: USD", "EventToken: tok, Value: 1.99, Currency: USD",
                        "{TransactionId:order-1, EventToken:tok2, Revenue:2, Currency:USD}", "level=12"}));
    // The journal also has the lines of the start-up, so only the presence of this one is checked.
    // The id goes straight to the backends and has no subscriber in this test.
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "main user-id player-7"), journal.lines.end());
}

TEST_F(AnalysisModuleTest, ReportingWindowsOfTheSettingsSkipUnusableEntriesAndTheLaterDuplicateWins) {
    // Of the four entries, "a" falls out for its zero duration and the second for its blank key.
    // The two "b" entries share one slot, where 24 replaces 5, so a single entry remains.
    Settings(R"({"PeriodicReportConfiguration": [
        {"Key": "a", "TickType": 0, "Duration": 0},
        {"Key": "  ", "TickType": 0, "Duration": 5},
        {"Key": "b", "TickType": 0, "Duration": 5},
        {"Key": "b", "TickType": 3, "Duration": 24}]})");
    auto& module = BootReady();
    ASSERT_EQ(module.FilterEntries().size(), 1u);
    EXPECT_EQ(module.FilterEntries().at("b").TickType, Kelvra::TickType::FirstSendTime);
    EXPECT_EQ(module.FilterEntries().at("b").Duration, 24);
}

// On the framework's main context: the other modules the container starts settle their start-up there
// (without one a worker settles it while the main thread still subscribes).
struct AnalysisModuleSettings : AnalyticsTest {};

TEST_F(AnalysisModuleSettings, WithoutTheSettingsAssetTheModuleCannotBeMade) {
    engine::Resources::UnloadAll();
    // The asset exists but does not parse. Resolving must then answer null and not throw.
    engine::Resources::Override("Settings/AnalysisSetting", "not json");
    // Boot cannot be used here, since it dereferences the module it resolves and this case has
    // none.
    Kelvra::K::Reset(Kelvra::AnalyticsFramework::Table());
    EXPECT_EQ(Kelvra::K::Resolve<Kelvra::IAnalysis>(), nullptr);
    // Lets the other modules of the table finish their start-up before the container is taken
    // away.
    Flush();
    Kelvra::K::Reset(Kelvra::KTypeTable());
    engine::Resources::UnloadAll();
}
