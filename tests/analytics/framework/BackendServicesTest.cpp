#include "analytics/framework/AdjustService.h"
#include "analytics/framework/AnalyticsFixture.h"
#include "analytics/framework/FacebookService.h"
#include "analytics/framework/FirebaseService.h"
#include "analytics/framework/NotificationsModule.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/SdkCallLog.h"
#include "engine/platform/SdkStandIns.h"
#include "runtime/services/FirebaseUtil.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace analytics_test;
using Kelvra::ModuleStatus;
using Kelvra::Analysis::Service::FacebookService;
using Kelvra::Analysis::Service::FirebaseService;
using Json = nlohmann::ordered_json;

namespace {

/// The shipped registry of backends over the SDK stand-ins.
struct BackendServicesTest : AnalyticsTest {
    BackendServicesTest() {
        ResetSdks();
        // Takes the place of the base fixture's settings, which hold only a log level; the
        // attribution service also needs its token and level to start.
        Settings(R"({"LogLevel": -1, "FirebaseSetting": {"LogLevel": -1}, "FacebookSetting": {"LogLevel": -1},
                     "AdjustSetting": {"AppToken": "app-token", "LogLevel": -1, "AdjustLogLevel": 3}})");
        engine::Resources::Override("Settings/NotificationsSetting",
                                    R"({"LogLevel": -1, "FirebaseSetting": {"LogLevel": -1}})");
        // With no attribution scripted for the start, a change arrives only when a test reports
        // one.
        engine::AttributionSdk::ScriptAttributionOnStart(std::nullopt);
    }
    ~BackendServicesTest() override {
        Kelvra::K::Reset(Kelvra::KTypeTable());
        ResetSdks();
    }
    static void ResetSdks() {
        engine::AnalyticsBackend::Reset();
        Kelvra::FirebaseUtil::Instance().Reset();
        engine::SocialSdk::Reset();
        engine::AttributionSdk::Reset();
        engine::PushSdk::Reset();
        engine::InstallReferrerStandIn::Register();
    }

    Kelvra::AnalysisModule& BootShipped() {
        Kelvra::K::Reset(Kelvra::AnalyticsFramework::Table());
        auto* module = dynamic_cast<Kelvra::AnalysisModule*>(Kelvra::K::Resolve<Kelvra::IAnalysis>());
        EXPECT_NE(module, nullptr);
        // Accepts a failed start-up as well and does not check for success, unlike BootReady, so a
        // test that cares has to look at the status itself.
        EXPECT_TRUE(
            engine.MainQueue().DrainUntil([&] { return module->CurrentStatus() != ModuleStatus::Uninitialized; }));
        Flush();
        return *module;
    }

    /// The log's lines as "sdk call [name]" summaries, and the parsed lines themselves.
    std::vector<Json> Lines() {
        // Flush first lets posted work make its SDK calls, then the log is given time to write
        // them. Reading in another order could miss the last lines.
        Flush();
        engine::SdkCallLog::WaitIdle();
        return engine::SdkCallLog::ReadLines(engine::SdkCallLog::CurrentFile());
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const Json& line : Lines()) {
            std::string call = line["sdk"].get<std::string>() + " " + line["call"].get<std::string>();
            // Adds whichever of these fields the line has, in this order. A line with the key
            // "level" becomes "crash setCustomKey level", for example.
            for (const char* field : {"name", "key", "id"}) {
                if (line.contains(field)) {
                    call += " " + line[field].get<std::string>();
                }
            }
            calls.push_back(call);
        }
        return calls;
    }
    std::vector<Json> Named(const std::string& call, const std::string& name) {
        std::vector<Json> found;
        for (const Json& line : Lines()) {
            // A line without a name counts as having an empty one, so the lookup does not throw on
            // calls that carry none.
            if (line["call"] == call && line.value("name", "") == name) {
                found.push_back(line);
            }
        }
        return found;
    }
};

} // namespace

TEST_F(BackendServicesTest, ReadinessAsksTheReferrerThenSendsCrashKeysIdsPropertiesAndEventsInThatOrder) {
    // Both answers are held back, so everything sent below has to wait in the Firebase service.
    // The referrer may be asked for only after readiness, which the count of 0 checks.
    engine::AnalyticsBackend::Script(engine::AnalyticsBackend::Mode::Hold);
    engine::InstallReferrerStandIn::ScriptHold();
    auto& module = BootShipped();
    module.SetCrashKey("level", "3");
    module.SetUserId("first");
    module.SetUserId("second");
    module.SetUserProperty("tier", "1");
    module.SendEvent("level_pv", false, {{"levelid", 3}, {"rate", 0.5}});
    Flush();
    EXPECT_EQ(engine::InstallReferrerStandIn::RequestCount(), 0);

    ASSERT_TRUE(engine::AnalyticsBackend::CompletePending(engine::DependencyStatus::Available));
    std::vector<std::string> firebase;
    // The other SDKs write to the same log. Only the calls that depend on Firebase readiness are
    // compared.
    for (const auto& call : Calls()) {
        if (call.starts_with("analytics") || call.starts_with("crash") || call.starts_with("referrer")) {
            firebase.push_back(call);
        }
    }
    // Both user ids appear, so held ids are replayed one by one and not reduced to the last.
    EXPECT_EQ(firebase,
              (std::vector<std::string>{"referrer getReferrer", "crash setCustomKey level", "crash setUserId first",
                                        "crash setUserId second", "analytics setUserProperty activedays",
                                        "analytics setUserProperty lib_first_open_timestamp",
                                        "analytics setUserProperty installDays", "analytics setUserProperty tier",
                                        "analytics logEvent level_pv"}));
    auto sent = Named("logEvent", "level_pv");
    ASSERT_EQ(sent.size(), 1u);
    // Parameters are logged as a list of pairs, which keeps their order and would keep a repeated
    // key. Integers and fractions stay numbers.
    EXPECT_EQ(sent[0]["params"].dump(),
              R"([["levelid",3],["rate",0.5],["lib_net_status","WIFI"],["lib_event_timestamp",1767225600000]])");
}

TEST_F(BackendServicesTest, AFailedReadinessSendsNothingAndAsksNoReferrer) {
    engine::AnalyticsBackend::Script(engine::AnalyticsBackend::Mode::Answer,
                                     engine::DependencyStatus::UnavailableOther);
    auto& module = BootShipped();
    module.SetCrashKey("k", "v");
    module.SendEvent("lost", false, {});
    Flush();
    // The social and attribution SDKs do not depend on this readiness and may still have lines, so
    // only these three prefixes are ruled out.
    for (const auto& call : Calls()) {
        EXPECT_FALSE(call.starts_with("analytics") || call.starts_with("crash") || call.starts_with("referrer"))
            << call;
    }
    EXPECT_EQ(engine::InstallReferrerStandIn::RequestCount(), 0);
    EXPECT_TRUE(console.Contains("SET_PUSH_TOKEN_RESULT : false"));
    auto* firebase = dynamic_cast<FirebaseService*>(module.RegisteredServices()[1].get());
    ASSERT_NE(firebase, nullptr);
    // The failed service has dropped the event and does not go on holding it.
    EXPECT_EQ(firebase->EventsWaiting(), 0u);
}

TEST_F(BackendServicesTest, TheReferrerIsCutIntoPiecesOf100Utf16Units) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;
    };
    // A length of 0 gives no piece at all, and an exact 100 gives one piece without an empty one
    // after it; 101 leaves a second piece of 1.
    const Case cases[] = {{0, {}}, {100, {100}}, {101, {100, 1}}, {250, {100, 100, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The filler is ASCII, where one byte is one UTF-16 unit, so the byte sizes below can be
        // read as units.
        auto pieces = FirebaseService::ReferrerPieces(std::string(c.length, 'r'));
        std::vector<std::size_t> lengths;
        for (const auto& piece : pieces) {
            lengths.push_back(piece.size());
        }
        EXPECT_EQ(lengths, c.pieces);
    }
    // 99 units, then a pair of surrogates: the pair goes whole into the second piece.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The emoji takes 4 bytes in UTF-8 and 2 units in UTF-16. After 99 units it would end at 101,
    // so the cut moves back to 99 and the second piece holds 3 units.
    auto pieces = FirebaseService::ReferrerPieces(std::string(99, 'a') + emoji + "b");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(99, 'a'));
    EXPECT_EQ(pieces[1], emoji + "b");
}

TEST_F(BackendServicesTest, TheReferrerAnswerFromThePluginThreadBecomesOneEvent) {
    // 150 units make pieces of 100 and 50, sent as the parameters referrer_0 and referrer_1 of one
    // event.
    engine::InstallReferrerStandIn::ScriptAnswer(std::string(150, 'x'));
    BootShipped();
    auto sent = Named("logEvent", "analysis_referrer");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"][0][0], "referrer_0");
    EXPECT_EQ(sent[0]["params"][1][0], "referrer_1");
    EXPECT_EQ(sent[0]["params"][1][1], std::string(50, 'x'));
    EXPECT_TRUE(console.Contains("K_ANALYSIS : ANDROID_CALLBACK : Success : xxx"));

    Restart();
    engine::InstallReferrerStandIn::ScriptError("service unavailable");
    engine::SdkCallLog::WaitIdle();
    // The data folder survives Restart, and with it the log of the first run, whose referrer event
    // would be found again below. The wait before this line keeps a late write from bringing the
    // old lines back.
    std::filesystem::remove(engine::SdkCallLog::CurrentFile());
    BootShipped();
    EXPECT_TRUE(Named("logEvent", "analysis_referrer").empty());
    EXPECT_TRUE(
        console.Contains(engine::LogType::Error, "K_ANALYSIS : ANDROID_CALLBACK : Error   : service unavailable"));
}

TEST_F(BackendServicesTest, TheSocialNetworkSumsOnlyFloatingValuesAndLogsPurchases) {
    auto& module = BootShipped();
    // A floating "value" is passed on as the sum. The 3 parameters counted below are this one and
    // the two that the module appends.
    module.SendEvent("a", false, {{"value", 1.99}});
    // An integer is not taken as a sum, so valueToSum is logged as null.
    module.SendEvent("b", false, {{"value", 2}});
    // When both are given, valueToSum wins over value: 2.5 is logged, not 1.5.
    module.SendEvent("c", false, {{"value", 1.5}, {"valueToSum", 2.5}});
    // This name goes out through the purchase call. Without a value the amount is 0 and the
    // currency null.
    module.SendEvent("fb_mobile_purchase", false, {});
    // A currency that is not text is ignored and logged as null, while the amount is still used.
    module.SendEvent("fb_mobile_purchase", false, {{"valueToSum", 4.99}, {"currency", 840}});
    module.SendEvent("fb_mobile_purchase", false, {{"value", 0.99}, {"currency", "EUR"}});
    auto lines = Lines();
    std::vector<std::string> social;
    for (const Json& line : lines) {
        // The start-up sends a referrer event of its own, which would upset the comparison.
        if (line["sdk"] == "social" && (line["call"] == "logAppEvent" || line["call"] == "logPurchase") &&
            line.value("name", "") != "analysis_referrer") {
            // The sequence number and time differ from run to run and are removed from the copy.
            // The JSON type keeps insertion order, so the dumped text can be compared directly.
            Json shown = line;
            shown.erase("seq");
            shown.erase("utc_ms");
            shown.erase("sdk");
            shown["params"] = shown["params"].size();
            social.push_back(shown.dump());
        }
    }
    EXPECT_EQ(social,
              (std::vector<std::string>{R"({"call":"logAppEvent","name":"a","valueToSum":1.99,"params":3})",
                                        R"({"call":"logAppEvent","name":"b","valueToSum":null,"params":3})",
                                        R"({"call":"logAppEvent","name":"c","valueToSum":2.5,"params":4})",
                                        R"({"call":"logPurchase","amount":0.0,"currency":null,"params":2})",
                                        R"({"call":"logPurchase","amount":4.99,"currency":null,"params":4})",
                                        R"({"call":"logPurchase","amount":0.99,"currency":"EUR","params":4})"}));
    EXPECT_TRUE(console.Contains("The event[a] contains a parameter named value, valueToSum has been added"));
}

TEST_F(BackendServicesTest, ARepeatedKeyKeepsTheEventFromTheSocialNetworkOnly) {
    auto& module = BootShipped();
    // Together with the stamp that the module appends, the key occurs twice. The social service
    // refuses such an event, while Firebase logs it.
    module.SendEvent("dup", false, {{"lib_event_timestamp", 1}});
    EXPECT_TRUE(Named("logAppEvent", "dup").empty());
    EXPECT_EQ(Named("logEvent", "dup").size(), 1u);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "The event[dup] repeats the parameter lib_event_timestamp"));
}

TEST_F(BackendServicesTest, ADeferredCampaignLinkIsReportedOnce) {
    struct Case {
        const char* target;
        std::optional<std::vector<std::string>> values;
    };
    // Scheme and host match in any letter case and a further path is allowed. Both %20 and +
    // decode to a space, and %E2%82%AC to the euro sign. A link without a query still counts, with
    // every value missing; another scheme or host gives no result at all.
    const Case cases[] = {
        {"analysis://authority?campaign=spring&ad=a1", std::vector<std::string>{"spring", "null", "a1"}},
        {"ANALYSIS://Authority/x?campaign=big%20sale&adset=s+1&ad=%E2%82%AC",
         std::vector<std::string>{"big sale", "s 1", "€"}},
        {"analysis://authority", std::vector<std::string>{"null", "null", "null"}},
        {"https://authority?campaign=x", std::nullopt},
        {"analysis://elsewhere?campaign=x", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto query = FacebookService::CampaignQuery(c.target);
        ASSERT_EQ(query.has_value(), c.values.has_value());
        if (query) {
            std::vector<std::string> values;
            for (const char* name : {"campaign", "adset", "ad"}) {
                values.push_back(query->count(name) ? query->at(name) : "null");
            }
            EXPECT_EQ(values, *c.values);
        }
    }
    engine::SocialSdk::SetDeferredLink("https://link.example/x", "analysis://authority?campaign=spring&ad=a1");
    BootShipped();
    auto sent = Named("logEvent", "trafficsource");
    ASSERT_EQ(sent.size(), 1u);
    // Only the beginning is compared, because the module's own two parameters follow. The link has
    // no adset, which is sent as the text "null".
    EXPECT_TRUE(sent[0]["params"].dump().starts_with(R"([["campaign","spring"],["adset","null"],["ad","a1"],)"))
        << sent[0]["params"].dump();
    EXPECT_TRUE(console.Contains("Fetch DeferredAppLink Data [TargetUrl]analysis://authority?campaign=spring&ad=a1"));
}

TEST_F(BackendServicesTest, TheSocialStartDecidesItsStatusAndTheGameHiddenCallbackTheTimeScale) {
    // The module's start-up finishes while this answer is still open, so it does not wait for the
    // social backend.
    engine::SocialSdk::ScriptInit(engine::SdkReply::Hold);
    auto& module = BootShipped();
    auto* social = dynamic_cast<FacebookService*>(module.RegisteredServices()[0].get());
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->CurrentStatus(), Kelvra::ServiceStatus::Uninitialized);
    // The callback works before the SDK has finished its start: hiding the game stops the time
    // scale and showing it sets the scale back to 1.
    engine::SocialSdk::ShowGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::SocialSdk::ShowGame(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(engine::SocialSdk::CompleteInit(false));
    Flush();
    EXPECT_EQ(social->CurrentStatus(), Kelvra::ServiceStatus::InitializeFailed);
    const auto calls = Calls();
    // The app is activated only after a successful start, so a failed one must leave no such call.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "social activateApp"), 0);
}

TEST_F(BackendServicesTest, TheAttributionConfigFollowsTheSettings) {
    struct Case {
        int logLevel;
        int environment;
        bool starts;
        bool suppress;
    };
    // Log levels 3 and 7 start the SDK while 0 and 8 do not, and environments 0 and 1 do while 2
    // does not. Of the configurations that start, only level 7 allows suppressing the log.
    const Case cases[] = {
        {3, 0, true, false}, {7, 1, true, true}, {0, 0, false, false}, {8, 0, false, false}, {3, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.logLevel) + "/" + std::to_string(c.environment));
        // Removes the started state and the configuration of the previous case, which would
        // otherwise answer the checks of this one.
        engine::AttributionSdk::Reset();
        engine::AttributionSdk::ScriptAttributionOnStart(std::nullopt);
        Settings("{\"AdjustSetting\": {\"AppToken\": \"app-token\", \"AdjustLogLevel\": " + std::to_string(c.logLevel) +
                 ", \"AdjustEnvironment\": " + std::to_string(c.environment) + "}}");
        BootShipped();
        EXPECT_EQ(engine::AttributionSdk::IsStarted(), c.starts);
        if (c.starts) {
            const auto config = engine::AttributionSdk::LastConfig();
            EXPECT_EQ(config.appToken, "app-token");
            EXPECT_EQ(config.logLevel, c.logLevel);
            EXPECT_EQ(config.environment, c.environment);
            EXPECT_EQ(config.allowSuppressLogLevel, c.suppress);
            EXPECT_TRUE(config.sendInBackground && config.launchDeferredDeeplink && !config.eventBufferingEnabled);
            EXPECT_EQ(config.callbackObjectName, engine::AttributionSdk::CallbackObjectName);
        } else {
            EXPECT_TRUE(console.Contains(engine::LogType::Error, "Service Init"));
        }
        // Takes down this case's container and statics before the next case changes the settings.
        Restart();
    }
}

TEST_F(BackendServicesTest, AttributionCallsAndChangesReachTheSdkWithTokensHidden) {
    // Set before the boot, so that the token is there when the start-up passes it to the
    // attribution SDK.
    engine::PushSdk::SetToken("push-secret-123456");
    auto& module = BootShipped();
    auto* adjust = dynamic_cast<Kelvra::Analysis::Service::AdjustService*>(module.RegisteredServices()[2].get());
    ASSERT_NE(adjust, nullptr);
    adjust->Init(&module); // a second start does nothing
    module.TrackEvent("evt");
    module.TrackTransaction("purchase-secret-abcdef", "buy", 1.99, "USD");
    module.TrackRevenue("rev", 0.5, "USD");
    module.TrackAdRevenue({"mediation", 0.002, "USD", 1, "net", "unit", "place"});
    // The report arrives on another thread, so the Flush below is needed before its effect can be
    // seen.
    engine::AttributionSdk::ReportAttribution({"Network", "Spring", std::nullopt, std::nullopt, "Tracker", "t0"},
                                              engine::SdkReply::FromThread);
    Flush();

    std::vector<std::string> attribution;
    for (const Json& line : Lines()) {
        if (line["sdk"] == "attribution") {
            attribution.push_back(line["call"].get<std::string>() + " " + line.value("eventToken", ""));
        }
    }
    // Events, transactions and revenue all go out as trackEvent. Calls without an event token
    // leave a trailing space, and the single "start" shows that the second Init did nothing.
    EXPECT_EQ(attribution, (std::vector<std::string>{"start ", "setDeviceToken ", "trackEvent evt", "trackEvent buy",
                                                     "trackEvent rev", "trackAdRevenue "}));
    auto deeplink = Named("logEvent", "adjust_deeplink");
    ASSERT_EQ(deeplink.size(), 1u);
    EXPECT_TRUE(deeplink[0]["params"].dump().starts_with(
        R"([["network","Network"],["campaign","Spring"],["adgroup","null"],["creative","null"],["trackerName","Tracker"],["trackerToken","t0"],)"))
        << deeplink[0]["params"].dump();

    // The log is searched as raw text, so a token is found in whatever field it might be written.
    std::ifstream in(engine::SdkCallLog::CurrentFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("push-secret"), std::string::npos);
    EXPECT_EQ(text.find("purchase-secret"), std::string::npos);
    // The console may show the first six characters of a token followed by an ellipsis, such as
    // "push-s…" or "purcha…". Both hidden parts contain the text searched for here.
    for (const auto& line : console.Lines()) {
        EXPECT_EQ(line.text.find("secret-"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("secret-123456"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(console.Contains("SET_PUSH_TOKEN : push-s…"));
    EXPECT_TRUE(
        console.Contains("TRACK_TRANSACTION : {TransactionId:purcha…, EventToken:buy, Revenue:1.99, Currency:USD}"));
    EXPECT_TRUE(console.Contains("TRACK_REVENUE_EVENT : EventToken: rev, Value: 0.5, Currency: USD"));
    EXPECT_TRUE(console.Contains("TRACK_EVENT : [Token:evt]"));
    EXPECT_TRUE(console.Contains("Track ad adRevenue by adjust!"));
}

TEST_F(BackendServicesTest, PushMessagingLogsTokensAndSendersAndADisabledServiceSubscribesNothing) {
    engine::PushSdk::SetToken("push-secret-123456");
    BootShipped();
    auto* notifications = Kelvra::K::Resolve<Kelvra::INotificationsModule>();
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(notifications->CurrentStatus(), ModuleStatus::Initialized);
    engine::PushSdk::DeliverToken("refreshed-token-999", true);
    engine::PushSdk::DeliverMessage({"sender-42"}, true);
    // The token is shortened to six characters in the log, whereas the sender of a message is
    // written in full.
    EXPECT_TRUE(console.Contains("[Debug]K_NOTIFICATIONS : FIREBASE     : Received Registration Token: refres…"));
    EXPECT_FALSE(console.Contains("refreshed-token"));
    EXPECT_TRUE(console.Contains("[Info]K_NOTIFICATIONS : FIREBASE     : Received a new message from: sender-42"));

    Restart();
    // Drops the subscriptions of the first run, so that the final count speaks only for the
    // second.
    engine::PushSdk::Reset();
    engine::Resources::Override("Settings/NotificationsSetting", R"({"FirebaseSetting": {"Enable": false}})");
    BootShipped();
    // Resolved again, because the earlier pointer belonged to the container that Restart took
    // down. With its only configured service disabled, the module still counts as initialized.
    notifications = Kelvra::K::Resolve<Kelvra::INotificationsModule>();
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(notifications->CurrentStatus(), ModuleStatus::Initialized);
    EXPECT_EQ(engine::PushSdk::SubscriberCount(), 0);
}
