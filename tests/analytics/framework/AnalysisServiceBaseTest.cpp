/*
 * Checks how a backend service holds items until it has a status, and how the log levels of module
 * and service combine. Both fakes start without a status, so the module becomes ready while its
 * services still hold what it hands them. A test then calls Ready on main and reads the drained
 * lines from the journal; social is left waiting or disabled, so journal lines come from main
 * alone. The logger test stands outside the fixture and builds its own settings and container.
 */
#include "analytics/framework/AnalysisServiceBase.h"

#include "analytics/framework/AnalyticsFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace analytics_test;
using Kelvra::ServiceStatus;

namespace {

struct AnalysisServiceBaseTest : AnalyticsTest {
    AnalysisServiceBaseTest() {
        // This is read only when the services are built, so a test body can still replace it
        // before it boots the module.
        configure = [](FakeService& social, FakeService& main) {
            social.readyAtInit = false;
            main.readyAtInit = false;
        };
        WithFakeServices();
    }
};

} // namespace

TEST_F(AnalysisServiceBaseTest, HeldItemsDrainPropertiesFirstThenEventsInArrivalOrder) {
    auto& module = BootReady();
    module.SendEvent("e1", false, {});
    module.SetUserProperty("p1", "a");
    module.SendEvent("e2", false, {});
    module.SetUserProperty("p2", "b");
    module.SendEvent("e3", false, {});
    // Only events are counted. The two properties sent here and the three from the start-up are
    // held as well but do not show in this number.
    EXPECT_EQ(main->EventsWaiting(), 3u);
    EXPECT_TRUE(console.Contains("EVENT_NO_SEND    : e1 => The event has been added to the waiting queue and will be "
                                 "sent after initialization"));

    main->Ready();
    // Sent as e1, p1, e2, p2, e3; drained as all properties and then all events, each group in the
    // order of arrival. The start-up's properties lead because they were queued before the test's
    // own.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "main property activedays=1", "main property lib_first_open_timestamp=1767225600000",
                                 "main property installDays=0", "main property p1=a", "main property p2=b",
                                 "main event e1", "main event e2", "main event e3"}));
    EXPECT_EQ(main->EventsWaiting(), 0u);
}

TEST_F(AnalysisServiceBaseTest, PrivacyIsDecidedAtDeliveryNotWhenQueued) {
    auto& module = BootReady();
    // The second argument marks an event that may not go out once the user has refused privacy.
    module.SendEvent("sensitive", true, {});
    module.SendEvent("plain", false, {});
    // The refusal comes after both events were queued and before the drain, so only a check made
    // at delivery can stop the first one.
    module.SetPrivacyIsRefused(true);
    main->Ready();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"main property activedays=1",
                                                       "main property lib_first_open_timestamp=1767225600000",
                                                       "main property installDays=0", "main event plain"}));
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "sensitive => User disagrees with privacy"));

    module.SetPrivacyIsRefused(false);
    // The service is ready by now, so the event is delivered within the call and needs no Flush.
    module.SendEvent("sensitive", true, {});
    EXPECT_EQ(journal.lines.back(), "main event sensitive");
}

TEST_F(AnalysisServiceBaseTest, ReadinessFromAnotherThreadPostsTheDrainAndANewItemGoesFirst) {
    auto& module = BootReady();
    module.SendEvent("queued", false, {});
    // The status is set on the worker, but the held items wait for the main queue. After the join
    // the service counts as ready although nothing has been drained.
    std::thread([&] { main->Ready(); }).join();
    EXPECT_TRUE(journal.lines.empty());
    // With the service ready, this event is delivered at once and overtakes the held items. Order
    // is kept among the held items, not between them and newer ones.
    module.SendEvent("between", false, {});
    Flush();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"main event between", "main property activedays=1",
                                                       "main property lib_first_open_timestamp=1767225600000",
                                                       "main property installDays=0", "main event queued"}));
}

TEST_F(AnalysisServiceBaseTest, AFailedOrDisabledBackendKeepsNothingAndAFullQueueDropsTheOldest) {
    configure = [](FakeService& social, FakeService& main) {
        social.readyAtInit = false;
        social.enabled = false;
        main.readyAtInit = false;
    };
    auto& module = BootReady();
    // Two events more than fit: e0 and e1 are pushed out and e2 becomes the oldest one left. The
    // warning names the event that was dropped, not the one that came in.
    for (std::size_t i = 0; i < Kelvra::AnalysisServiceBase::MaxWaitQueue + 2; ++i) {
        module.SendEvent("e" + std::to_string(i), false, {});
    }
    EXPECT_EQ(social->EventsWaiting(), 0u);
    EXPECT_EQ(main->EventsWaiting(), Kelvra::AnalysisServiceBase::MaxWaitQueue);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "e1 => The waiting queue is full"));

    // A failed status empties the queue, and from then on new events are not held either.
    main->Ready(ServiceStatus::InitializeFailed);
    Flush();
    EXPECT_EQ(main->EventsWaiting(), 0u);
    module.SendEvent("after_failure", false, {});
    EXPECT_EQ(main->EventsWaiting(), 0u);
}

TEST(AnalysisLogger, ServiceLinesPassBothLevelsAndArePadded) {
    struct Case {
        int moduleLevel;
        int serviceLevel;
        bool written;
    };
    // A line has to pass both levels. With 4 on either side the Info line is held back, while 2 on
    // both sides still lets it through.
    const Case cases[] = {{-1, -1, true}, {-1, 4, false}, {4, -1, false}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moduleLevel) + "/" + std::to_string(c.serviceLevel));
        engine::Resources::UnloadAll();
        engine::Resources::Override("Settings/AnalysisSetting", "{\"LogLevel\": " + std::to_string(c.moduleLevel) +
                                                                    ", \"FirebaseSetting\": {\"LogLevel\": " +
                                                                    std::to_string(c.serviceLevel) + "}}");
        Kelvra::K::Reset(Kelvra::KTypeTable().AddSetting<Kelvra::AnalysisSetting>());
        // The logger is a singleton that keeps its levels, so it is reloaded after the container
        // with this case's settings is in place.
        Kelvra::AnalysisLogger::Instance().Reload();
        // Created anew for each case, so the line count starts at zero.
        engine::ConsoleCapture console;
        Kelvra::Analysis::Log::FirebaseLogger logger;
        // A null event writes nothing: the single line expected below comes from the second call.
        Kelvra::AnalysisLogExtension::LogEvent(logger, nullptr);
        const Kelvra::EventInfo event{"level_pv", false, {{"levelid", 3}}};
        Kelvra::AnalysisLogExtension::LogEvent(logger, &event);
        EXPECT_EQ(console.Lines().size(), c.written ? 1u : 0u);
        // Callers skip making a line on this answer: it must agree with what is written.
        EXPECT_EQ(logger.Writes(Kelvra::LogLevel::Info), c.written);
        if (c.written) {
            EXPECT_EQ(console.Lines()[0].text,
                      "[Info]K_ANALYSIS : FIREBASE     : EVENT_SEND       : level_pv => {levelid:3}");
        }
    }
    // Puts the singleton back on an empty container, so that the last case's levels do not reach
    // later tests.
    Kelvra::K::Reset(Kelvra::KTypeTable());
    Kelvra::AnalysisLogger::Instance().Reload();
    engine::Resources::UnloadAll();
}
