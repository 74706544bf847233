// The facade's start-up over a scripted consent SDK and scripted networks, its refused loads and its
// revenue and winner reports.
#include "../MediationFixture.h"
#include "engine/core/Application.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Resources.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/UserConsentSdk.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/facade/CommandBridge.h"
#include "mediation/engine/facade/IPlatformClient.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/facade/UmpController.h"
#include "mediation/engine/requests/DatabaseHandler.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace OrvanMediation;

namespace {

/// How a scripted network answers its start.
enum class Answer { Succeed, Fail, Silent, Throw };

// The defaults describe a network that starts well and reports from another thread.
struct NetworkScript {
    Answer answer = Answer::Succeed;
    bool fromThread = true; ///< the report comes from a thread of its own, as SDKs report
};

// The map is shared by all tests in the process, so the fixture clears it before each one. Looking
// up a platform with no entry inserts the defaults, so an unscripted network succeeds.
std::map<Core::Platform, NetworkScript>& Scripts() {
    static std::map<Core::Platform, NetworkScript> scripts;
    return scripts;
}

// Network client whose start follows the script of its platform, read when Initialize runs, so a
// test can change the answer between two start-ups.
class ScriptedNetwork final : public IPlatformClient {
public:
    explicit ScriptedNetwork(Core::Platform platform) : m_platform(platform) {}
    Core::Platform Platform() const override { return m_platform; }
    void Initialize(const PlatformInfo&, std::function<void(bool)> done) override {
        const NetworkScript script = Scripts()[m_platform];
        // The exception leaves Initialize before `done` is called, so the caller has to count the
        // network as failed by itself.
        if (script.answer == Answer::Throw) {
            throw std::runtime_error("sdk refused to start");
        }
        // A silent network never calls `done`; only the start-up's own time limit can end the wait
        // for it.
        if (script.answer == Answer::Silent || !done) {
            return;
        }
        const bool ok = script.answer == Answer::Succeed;
        if (script.fromThread) {
            // The join makes the report finish before Initialize returns, so the result arrives on
            // a foreign thread but at a predictable moment.
            std::thread([done, ok] { done(ok); }).join();
        } else {
            done(ok);
        }
    }
    std::string GetTestUnitId(ADStyle, std::string_view unitId) const override { return std::string(unitId); }
    std::string RetrieveAdClientClassName(ADStyle) const override { return {}; }
    std::string ToString() const override { return "ScriptedNetwork"; }

private:
    Core::Platform m_platform;
};

// Format text with two places to fill: the app id and the unit id of the only controller, which
// serves placement "27246". The switch is "on" so that a test can see it being overruled.
constexpr const char* Controllers =
    R"({"status":"ok","errno":0,"data":{"app_id":"%s","controller":[{"app_placement_id":"27246","concurrent":1024,)"
    R"("ad":[{"platform_id":50002,"placement_app_id":"app","placement_id":"%s"}]}],"config_global":{"adx_switch":"on"}}})";

// Shares its name with the enum above. From here on a plain `Answer` means this function, while
// `Answer::Fail` still finds the enum, because the lookup before `::` ignores functions. Text
// beyond 511 characters would be cut off, so the ids must stay short.
std::string Answer(const std::string& appId, const std::string& unit) {
    char text[512];
    std::snprintf(text, sizeof text, Controllers, appId.c_str(), unit.c_str());
    return text;
}

// `networks` is a comma-separated list of Network() objects, or empty for none. The facade reads
// the app id here as "20466", which the built-in controller answer has to match.
std::string Settings(const std::string& networks) {
    return R"({"appId":"a-20466~:-1","platforms":[)" + networks + "]}";
}

std::string Network(int id) { return R"({"platformId":)" + std::to_string(id) + R"(,"androidVersionName":"1.0"})"; }

/// The facade, first made (and its stored first-open flag read) with the engine-side preferences.
SorvelMediation& Facade() {
    FormatServices& services = FormatServices::Get();
    services.WithoutAndroidHalf = [] { return true; };
    return SorvelMediation::Instance();
}

// Fixture around the one facade of the process. Members are built in the order they are declared,
// so the temporary data directory exists before Facade() runs, and it is removed only after the
// members below it are gone. State left in the facade by one test has to be cleared for the next.
struct FacadeTest : MediationTest {
    engine::ScopedTempDataDir dataDir;
    std::vector<std::pair<std::string, std::vector<Kelvra::EventParameter>>> events;
    std::vector<std::vector<Core::Platform>> callbacks;
    SorvelMediation& facade = Facade();

    FacadeTest() {
        engine::AdsPrefsStandIn::Register();
        engine::Resources::UnloadAll();
        MediationServiceSettings service;
        service.BaseAddress = "http://127.0.0.1:1"; // refused at once: the refresh after start-up fails
        MediationConfigManager::SetSettings(service);
        MediationSwitches::SetTestModeForTests(false);
        Scripts().clear();
        FormatServices& services = FormatServices::Get();
        // Every platform gets a scripted client, so no real SDK is started.
        services.CreatePlatformClient = [](Core::Platform platform) -> std::unique_ptr<IPlatformClient> {
            return std::make_unique<ScriptedNetwork>(platform);
        };
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            events.emplace_back(std::move(name), std::move(parameters));
        };
        // The facade outlives each fixture, so subscribers and state from the previous test go
        // before the new files are set.
        facade.ClearForTests();
        // By default AdMob (50002) and MAX (50027) are configured, and the built-in controllers
        // belong to the same app.
        engine::Resources::Override(BaseMediation::ConfigFileName, Settings(Network(50002) + "," + Network(50027)));
        engine::Resources::Override(BaseMediation::ControllerFileName, Answer("20466", "built-in"));
    }
    // Work still running is brought to an end first, because it may use the facade, the settings
    // and the resources that are reset afterwards.
    ~FacadeTest() override {
        Settle();
        facade.ClearForTests(); // the subscribers above capture this fixture
        // Puts back the default time limit, which one test shortens.
        BaseMediation::SetStartupSettings({});
        engine::Resources::UnloadAll();
    }

    /// The worker work started here (the database's creation, the cache read, the refresh) has come
    /// back before the engine goes.
    void Settle() {
        DatabaseHandler::GetInstance().Init(); // once: a run that never started opens it here
        auto task = DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Banner, 1);
        Await(task);
        // Both conditions are needed, since a worker that finishes can leave its result on the
        // main queue. The limit of 600 frames, ten seconds of engine time, keeps a stuck task from
        // hanging the run.
        for (int i = 0; i < 600 && !(engine::ThreadPool::Shared().Idle() && engine.MainQueue().Pending() == 0); ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
        Drain();
    }
    // Each call of the callback adds one list, so the size of `callbacks` tells how often it was
    // called and an empty entry is still a call.
    void Start() {
        facade.InitializeAsync([this](const std::vector<Core::Platform>& networks) { callbacks.push_back(networks); });
    }
    /// `seconds` of frames; each frame first lets the worker tasks (the cache read) finish.
    void Run(double seconds = 1.0) {
        // One second is about 60 frames and 0.2 seconds about 12; the time is counted in engine
        // frames, not on the wall clock.
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
            Drain();
        }
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : events) {
            names.push_back(name);
        }
        return names;
    }
    // Returns the error code, -1 for an answer without an error, or 0 when no answer came before
    // LoadBanner returned. The callback refers to a local variable, so this is for loads that are
    // refused inside the call.
    int BannerAnswer() {
        int code = 0;
        facade.LoadBanner("home", "27246", std::nullopt, ADPosition::Bottom, [&](const SessionResult& result) {
            code = result.GetError() != nullptr ? result.GetError()->GetCode() : -1;
        });
        return code;
    }
    void WriteCache(const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // when the start-up reads it.
        std::ofstream(BaseMediation::CacheFilePath(), std::ios::binary) << text;
    }
};

TEST_F(FacadeTest, StartsOnceOverConsentAndCallsBackWithTheCountedNetworks) {
    // AdMob has no script of its own, and the default would let it succeed as well.
    Scripts()[Core::Platform::Applovin] = {Answer::Succeed, true};
    Start();
    bool secondCalled = false;
    // The first start is still under way, so this call must neither begin another one nor keep its
    // callback.
    facade.InitializeAsync([&](const std::vector<Core::Platform>&) { secondCalled = true; });
    Run();

    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initialized);
    ASSERT_EQ(callbacks.size(), 1u);
    // AdMob counts at once in the first pass; MAX when its SDK reports.
    EXPECT_EQ(callbacks[0], (std::vector<Core::Platform>{Core::Platform::Admob, Core::Platform::Applovin}));
    EXPECT_FALSE(secondCalled);
    EXPECT_TRUE(facade.Valid(Core::Platform::Applovin));
    // Facebook is not in the settings, so it is unsupported however the other networks start.
    EXPECT_FALSE(facade.IsPlatformSupported(Core::Platform::Facebook));
    EXPECT_EQ(facade.AppId(), "20466");
    EXPECT_EQ(facade.ApiImpl().FindControllerForPlacementId("27246").ad.at(0).placement_id, "built-in");
    // The built-in configuration's AdX switch is forced off the service's value.
    EXPECT_EQ(facade.ApiImpl().SessionAdsGlobalConfig().AdxSwitch(), AdxSwitch::NONE);
    const auto names = EventNames();
    ASSERT_GE(names.size(), 4u);
    // Only the first four names are compared, since later work may add more. The first-open
    // statistics come before the consent events, and UMP_SDK_init precedes the update, as it does
    // with consent from an earlier run.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"lib_ad_fot", "UMP_status_app_open", "UMP_SDK_init", "UMP_status_update"}));
    ASSERT_EQ(events[0].second.size(), 2u);
    EXPECT_EQ(events[0].second[0].Key, "first_install_time");
    EXPECT_EQ(events[0].second[1].Key, "first_open_time");
    // The start-up has used up the first-open flag, so a later start would not send lib_ad_fot
    // again.
    EXPECT_FALSE(AdPrefs::IsFirstOpen());

    // Consent completing again after success changes nothing.
    facade.GatherConsent();
    Run(0.2);
    EXPECT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initialized);
}

TEST_F(FacadeTest, ConsentDeniedRequestsNothingAndLoadsAnswerNotInitialized) {
    engine::UserConsentSdk::SetScript(engine::UserConsentSdk::ScriptFor("denied"));
    Start();
    Run(0.3);

    // Denied consent leaves the state where it was; the start-up of the networks has not even
    // begun.
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::NotInitialized);
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(EventNames().front(), "lib_ad_fot"); // first-open statistics do not wait for consent
    // 10000 is the answer to a load made before the mediation is initialized, and it comes inside
    // the call.
    EXPECT_EQ(BannerAnswer(), 10000);
    bool answered = false;
    auto popper = facade.LoadReward("level", "27247", [&](const SessionResult& result) { answered = !result.Success; });
    EXPECT_TRUE(answered);
    // A refused load returns the shared empty popper instead of null, so callers can use the
    // result without a check.
    EXPECT_EQ(popper, EmptyAdPopper::Instance());
}

TEST_F(FacadeTest, OnlyMaxFailingGivesInitializeFailedAndAnEmptyCallbackOnce) {
    // AdMob would count as started without any report, so it has to be absent for the start-up to
    // fail as a whole.
    engine::Resources::Override(BaseMediation::ConfigFileName, Settings(Network(50027)));
    Scripts()[Core::Platform::Applovin] = {Answer::Fail, true};
    Start();
    Run();
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::InitializeFailed);
    // Failure is reported too: the callback comes once, with no networks in the list.
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_TRUE(callbacks[0].empty());
    EXPECT_EQ(BannerAnswer(), 10000);

    // A later consent runs the whole start-up again; this time MAX starts, but no second callback.
    Scripts()[Core::Platform::Applovin] = {Answer::Succeed, false};
    // The failed state does not block a new start, unlike the initialized one. The callback was
    // used up by the first attempt, so the count stays at one.
    facade.GatherConsent();
    Run();
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initialized);
    EXPECT_EQ(callbacks.size(), 1u);
}

TEST_F(FacadeTest, AThrowingAndASilentNetworkCountAsFailedAndTheStartUpEnds) {
    // The limit of 2 seconds falls between the two runs below: after 1.0 seconds the silent
    // network is still awaited, after 2.5 it has been given up.
    BaseMediation::SetStartupSettings({2.0});
    engine::Resources::Override(BaseMediation::ConfigFileName,
                                Settings(Network(50027) + "," + Network(50030) + "," + Network(50025)));
    // A throwing client never reaches the thread choice, so the second value has no effect here,
    // nor for the silent one.
    Scripts()[Core::Platform::Applovin] = {Answer::Throw, true};
    Scripts()[Core::Platform::Aps] = {Answer::Silent, true};
    Scripts()[Core::Platform::Adx] = {Answer::Succeed, true};
    Start();
    Run(1.0);
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initializing); // APS may still answer
    Run(1.5);
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initialized);
    ASSERT_EQ(callbacks.size(), 1u);
    // One network that starts is enough for Initialized, and the two failed ones are left out of
    // the list.
    EXPECT_EQ(callbacks[0], (std::vector<Core::Platform>{Core::Platform::Adx}));
    // The Chinese text says that the initialization failed and is followed by the exception's own
    // message; the one below says that it timed out.
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "初始化失败:sdk refused to start"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "初始化超时"));
}

TEST_F(FacadeTest, ChoosesTheCachedOrTheBuiltInConfiguration) {
    struct Case {
        const char* name;
        std::string cache;   ///< empty: no file
        std::string builtIn; ///< the built-in answer
        MediationState state;
        const char* unit; ///< the unit of placement "27246" in force, or nullptr
    };
    // The settings name app 20466. A cache is taken even when it carries another app id, such as
    // 999, but the built-in answer must match, so 20467 ends the start-up. A cache that is corrupt
    // or has no controllers only causes the fallback.
    const Case cases[] = {
        {"another app's cache is used", Answer("999", "cached"), Answer("20466", "built-in"),
         MediationState::Initialized, "cached"},
        {"a cache without controllers falls back", R"({"status":"ok","data":{"app_id":"20466","controller":[]}})",
         Answer("20466", "built-in"), MediationState::Initialized, "built-in"},
        {"a corrupt cache falls back", "{not json", Answer("20466", "built-in"), MediationState::Initialized,
         "built-in"},
        {"a built-in answer for another app ends the start-up", "", Answer("20467", "built-in"),
         MediationState::Initializing, nullptr},
        {"an empty built-in answer ends the start-up", "", "", MediationState::Initializing, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the facade and the consent gate start only once, so each case has to reset the two
        // of them to get a full start-up.
        facade.ResetForTests();
        UmpController::ResetForTests();
        callbacks.clear();
        // Removes the cache of the case before, so an empty `cache` really means no file; removing
        // a file that does not exist is no error.
        std::filesystem::remove(BaseMediation::CacheFilePath());
        if (!c.cache.empty()) {
            WriteCache(c.cache);
        }
        engine::Resources::Override(BaseMediation::ControllerFileName, c.builtIn);
        // Cleared for each case, so the error counted at the end belongs to this one.
        console.Clear();
        Start();
        Run(0.5);
        EXPECT_EQ(facade.MediationInitializeState(), c.state);
        if (c.unit != nullptr) {
            EXPECT_EQ(facade.ApiImpl().FindControllerForPlacementId("27246").ad.at(0).placement_id, c.unit);
            EXPECT_EQ(callbacks.size(), 1u);
        } else {
            // The start-up stops without calling back, and the state stays Initializing, not
            // InitializeFailed, which is kept for networks that fail. Loads are refused in both
            // states.
            EXPECT_TRUE(callbacks.empty());
            EXPECT_EQ(BannerAnswer(), 10000);
            EXPECT_GE(console.Count(engine::LogType::Error), 1u);
        }
    }
}

TEST_F(FacadeTest, BadSettingsEndTheStartUpWithTheirMessage) {
    // Each case gets past the check of the one before: first no content at all, then content
    // without an app id, then an app id without platforms.
    const std::pair<std::string, const char*> cases[] = {
        {"", "mediation config file's content is null!"},
        {R"({"appId":"","platforms":[]})", "app_id in mediation config file is null or empty."},
        {R"({"appId":"a-1","platforms":[]})", "Can not found supported platforms in you mdp file."},
    };
    for (const auto& [settings, message] : cases) {
        SCOPED_TRACE(message);
        facade.ResetForTests();
        UmpController::ResetForTests();
        callbacks.clear();
        console.Clear();
        engine::Resources::Override(BaseMediation::ConfigFileName, settings);
        // The controller answer is present and usable in every case, so the message can only come
        // from the settings.
        engine::Resources::Override(BaseMediation::ControllerFileName, Answer("1", "built-in"));
        Start();
        Run(0.5);
        // A mistake in the settings ends the start-up early, so no failed state is reached and the
        // callback never comes.
        EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initializing);
        EXPECT_TRUE(callbacks.empty());
        EXPECT_TRUE(console.Contains(engine::LogType::Error, message));
    }
}

TEST_F(FacadeTest, MonitorModeTakesTheControllersOfTheMonitorFile) {
    // The test mode and the stored monitor mode are both set before the start, which is when the
    // source of the controllers is chosen.
    MediationSwitches::SetTestModeForTests(true);
    AdPrefs::SetAdMonitorMode(AdMonitorMode::NormalAd);
    AdMonitorHelper::ResetForTests();
    // The app id "x" differs from the one in the settings and is still accepted. The built-in file
    // remains in place, so only the unit "monitored" proves which file was read.
    std::ofstream(BaseMediation::PhoneMonitorConfigFilePath(), std::ios::binary) << Answer("x", "monitored");
    Start();
    Run();
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initialized);
    EXPECT_EQ(facade.ApiImpl().FindControllerForPlacementId("27246").ad.at(0).placement_id, "monitored");

    // Without the file the start-up ends.
    std::filesystem::remove(BaseMediation::PhoneMonitorConfigFilePath());
    facade.ResetForTests();
    UmpController::ResetForTests();
    console.Clear();
    Start();
    Run(0.5);
    // Monitor mode has no fallback: although the built-in controllers are available, a missing
    // monitor file stops the start-up.
    EXPECT_EQ(facade.MediationInitializeState(), MediationState::Initializing);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Mediation Monitor config file is not exist"));
}

// ---- revenue and winner reports ----

struct PaidSeen {
    // The two kinds of listener are recorded apart, so a value that reaches only one of them shows
    // up.
    std::int32_t uacNetwork = 0;
    std::int64_t uacValue = 0;
    std::int32_t paidNetwork = 0;
    std::int64_t paidValue = 0;
};

TEST_F(FacadeTest, PaidImpressionsAreFlooredInTestModeAndNameTheNetworkBehindMax) {
    PaidSeen seen;
    // This listener gets the value by pointer and the network as a separate argument, while the
    // one below finds both in a single record.
    facade.AddUacEvent([&](ADStyle, std::int32_t network, const AdValue* value) {
        seen.uacNetwork = network;
        seen.uacValue = value->Value;
    });
    facade.AddOnAdRevenuePaidEvent([&](const AdRevenuePaidInfo& info) {
        seen.paidNetwork = info.NetworkId;
        seen.paidValue = info.AdValue->Value;
    });
    struct Case {
        const char* name;
        bool testMode;
        Core::Platform platform;
        // Empty means that no extras are passed at all, which differs from extras holding -1.
        std::optional<std::int32_t> extrasNetwork;
        std::int64_t value;
        std::int64_t reported;
        std::int32_t network;
    };
    // In test mode 2500 is raised to the floor of 100000, while 100001 is above it and stays; in
    // release mode 2500 passes as it is. For MAX the reported network is the one from the extras,
    // such as 50002, and with -1 or no extras it is MAX's own id, 50027.
    const Case cases[] = {
        {"test mode raises", true, Core::Platform::Admob, std::nullopt, 2500, 100000, 50002},
        {"test mode keeps more", true, Core::Platform::Admob, std::nullopt, 100001, 100001, 50002},
        {"release passes", false, Core::Platform::Admob, std::nullopt, 2500, 2500, 50002},
        {"MAX names its network", false, Core::Platform::Applovin, 50002, 7, 7, 50002},
        {"MAX without a network id", false, Core::Platform::Applovin, -1, 7, 7, 50027},
        {"MAX without extras", false, Core::Platform::Applovin, std::nullopt, 7, 7, 50027},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is read when the event is reported, so it is set anew for each case.
        MediationSwitches::SetTestModeForTests(c.testMode);
        AdValue value;
        value.Value = c.value;
        value.CurrencyCode = "USD";
        PaidExtras extras;
        if (c.extrasNetwork) {
            extras.NetworkId = *c.extrasNetwork;
        }
        // The extras are passed by pointer, and null stands for a payment without them.
        SorvelMediation::OnAdPaidEvent("unit", ADStyle::Reward, c.platform, value, c.extrasNetwork ? &extras : nullptr);
        EXPECT_EQ(value.Value, c.reported); // the caller's own object carries the raised value
        EXPECT_EQ(seen.uacValue, c.reported);
        EXPECT_EQ(seen.paidValue, c.reported);
        EXPECT_EQ(seen.uacNetwork, c.network);
        EXPECT_EQ(seen.paidNetwork, c.network);
    }
}

// Ad with a fixed value and platform that is ready from the start, enough to be reported as a
// winner without any load.
class WinnerAd final : public IMediationAd {
public:
    WinnerAd(std::int32_t platform, double value, const MediationApiImpl& api)
        : m_value(value), m_request(std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27245", api)) {
        PlatformMedium medium;
        medium.platform_id = platform;
        medium.placement_id = "unit-w";
        // The unit is made in the body because its medium has to be filled in first; the platform
        // id in that medium decides how the winner is reported.
        m_unit = std::make_shared<AdParameter>(nullptr, "unit-w", medium);
    }
    double GetValue() const override { return m_value; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return m_unit; }
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_request; }
    std::int64_t GetCreatedTime() const override { return 0; }
    bool IsReady() const override { return true; }

private:
    double m_value;
    std::shared_ptr<AdParameter> m_unit;
    std::shared_ptr<RequestParameter> m_request;
};

TEST_F(FacadeTest, WinnersAreReportedInMicrosWithTheirNetwork) {
    std::vector<AdInfo> winners;
    // The listener copies each record, so the fields can be checked after the report has returned.
    facade.AddOnWinnerAdLoadedEvent([&](const AdInfo& info) { winners.push_back(info); });
    struct Case {
        const char* name;
        std::int32_t platform;
        double value;
        const char* networkText;
        bool reported;
        std::int64_t micros;
        std::int32_t network;
    };
    // The reported amount is the value times 1000, rounded with halves to the even number: 1.2345
    // gives 1234.5 and so 1234, and 0.0025 gives 2.5 and so 2. For MAX the network text decides
    // the id: "50001" is taken as it is, "-1" becomes 50027 and text that is no number becomes 0.
    const Case cases[] = {
        {"Facebook winners are silent", 50001, 1.0, "", false, 0, 0},
        {"halves go to even", 50002, 1.2345, "", true, 1234, 50002},
        {"small halves too", 50002, 0.0025, "", true, 2, 50002},
        {"MAX with an unreadable network", 50027, 2.0, "abc", true, 2000, 0},
        {"MAX with network -1", 50027, 2.0, "-1", true, 2000, 50027},
        {"MAX with its network", 50027, 2.0, "50001", true, 2000, 50001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener stays subscribed through the loop, so the list is emptied to hold only this
        // case's report.
        winners.clear();
        WinnerAd ad(c.platform, c.value, facade.ApiImpl());
        SorvelMediation::InvokeWinnerAdLoaded(ad, WinnerExtras{c.networkText, "name", "placement"});
        // Silence depends on the ad's own platform: a 50001 ad is not reported, but a MAX ad whose
        // network is 50001 is.
        ASSERT_EQ(winners.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(winners[0].AdValue->Value, c.micros);
            EXPECT_EQ(winners[0].AdValue->CurrencyCode, "USD");
            EXPECT_EQ(winners[0].NetworkId, c.network);
            EXPECT_EQ(winners[0].UnitId, "unit-w");
            EXPECT_EQ(winners[0].AdStyle, ADStyle::Interstitial);
        }
    }
}

} // namespace
