/*
 * Drives a config refresh end to end against loopback HTTP servers, then checks the helpers around
 * it: query building, id parsing, language codes, record rules and network names. The fixture's
 * handler answers with the `body` and `status` members, so a test shapes the next answer by
 * assigning them before it refreshes. The request is answered on a server thread, while the test
 * thread drains the main queue until the task is done. MediationConfigManager holds process-wide
 * settings: the fixture points them at its own server, and tests that need a stalled answer point
 * them at a second server held by a Gate.
 */
#include "../LoopbackServer.h"
#include "../MediationFixture.h"
#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/platform/NetworkReachability.h"
#include "mediation/engine/config/ConfigHelpers.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/config/MediationParameter.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

using namespace OrvanMediation;

namespace {

// The non-ASCII text in `placement_id` and `note` makes byte comparison strict: a cache that
// parsed the answer and wrote it out again with other escapes, spacing or key order would no
// longer match.
const std::string kOkBody =
    R"({"status":"ok","errno":0,"data":{"app_id":"12","ip_country":"TH","controller":[{"app_placement_id":"27245",)"
    R"("concurrent":1024,"timeout":5,"conf_id":"c1","ad":[{"platform_id":50002,"placement_app_id":"app",)"
    R"("placement_id":"unit-ü","extra_data":{"ecpm":1.5}}]}],"config_global":{"adx_switch":"on",)"
    R"("cs_id_value":[{"id":"u","value":"0.75"}],"note":"ünïcödé ✓"}}})";

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string instead of an error, so a missing cache shows up as a mismatch with the expected body.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ConfigServiceTest : MediationTest {
    engine::ScopedTempDataDir dataDir;
    LoopbackServer server;
    std::string body = kOkBody;
    int status = 200;

    ConfigServiceTest() {
        // Runs on a server thread and reads both members without a lock, so assign them only while
        // no request is in flight.
        server.Route("/Api/getConfigList", [this](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        });
        // Must come before BaseAddress(): the port is picked when the server binds, and until then
        // the address would end in ":0".
        server.Start();
        MediationServiceSettings settings;
        settings.BaseAddress = server.BaseAddress();
        MediationConfigManager::SetSettings(settings);
        MediationConfigManager::SetAppId("12");
    }
    // Members are destroyed in reverse order, so `body` and `status` go before `server`. Stopping
    // here joins the server thread while the strings its handler reads still exist.
    ~ConfigServiceTest() override { server.Stop(); }

    /// One refresh to its end: the data, or the failure's message.
    std::variant<std::optional<ResponseData>, std::string> Refresh() {
        auto task = MediationConfigManager::RefreshControllerFromServer();
        // The refresh counts as running as soon as the call returns, before the main queue is
        // drained, and a running refresh is never due again. Both hold for every test that goes
        // through this helper.
        EXPECT_TRUE(MediationConfigManager::IsRefreshing());
        EXPECT_FALSE(MediationConfigManager::ShouldRefresh());
        try {
            // Await rethrows the task's error, which becomes the string alternative. An empty
            // optional is therefore still a success; tests must look at the alternative first and
            // only then at the optional.
            return Await(task);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    }
};

} // namespace

TEST_F(ConfigServiceTest, AnOkAnswerIsCachedByteForByte) {
    // Set before the refresh starts, so the stored refresh time can be compared with a known
    // value.
    engine.ManualWall()->Set(5000000);
    auto result = Refresh();
    // The streamed std::get is evaluated only when the assertion fails, which is when the string
    // is the alternative held; it then prints the failure's message.
    ASSERT_TRUE(std::holds_alternative<std::optional<ResponseData>>(result)) << std::get<std::string>(result);
    const auto& data = std::get<std::optional<ResponseData>>(result);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ip_country, "TH");
    ASSERT_EQ(data->controller.size(), 1u);
    EXPECT_EQ(data->controller[0].ad[0].placement_id, "unit-ü");
    EXPECT_FLOAT_EQ(data->controller[0].ad[0].extra_data.ecpm, 1.5f);
    EXPECT_EQ(data->config_global.AdxSwitch(), AdxSwitch::ON);
    EXPECT_EQ(ReadFile(MediationConfigManager::CacheFilePath()), kOkBody);
    EXPECT_EQ(MediationConfigManager::LastRefreshTime(), 5000000);
    EXPECT_FALSE(MediationConfigManager::IsRefreshing());

    // The next refresh is due only past 1800000 ms.
    engine.ManualWall()->Set(5000000 + 1800000);
    EXPECT_FALSE(MediationConfigManager::ShouldRefresh());
    engine.ManualWall()->Set(5000000 + 1800001);
    EXPECT_TRUE(MediationConfigManager::ShouldRefresh());
}

// One success first puts a cache file and a refresh time in place; each failing answer must then
// leave both as they were and end the running state.
TEST_F(ConfigServiceTest, FailedExchangesKeepTheCacheAndTheRefreshTime) {
    ASSERT_TRUE(std::holds_alternative<std::optional<ResponseData>>(Refresh()));
    const std::int64_t refreshed = MediationConfigManager::LastRefreshTime();
    // Moves the clock off the stored time. Without it, a failure that wrongly saved the current
    // time would write the same value and pass unnoticed.
    engine.ManualWall()->Advance(1);

    struct Case {
        int status;
        std::string body;
        const char* message;
    };
    // The first case shows that the status is compared case-sensitively: "OK" fails even with
    // errno 0. Well-formed JSON still fails to parse when a type is wrong, as with an object for
    // `controller` or text for `concurrent`. The 404 case carries a body that would succeed with
    // 200, so the HTTP status alone decides.
    const Case cases[] = {
        {200, R"({"status":"OK","errno":0})", "Error happened!errno:0"},
        {200, R"({"status":"fail","errno":17})", "Error happened!errno:17"},
        {200, "", "Response content is null"},
        {200, "<html>not json</html>", "Response parse failed!"},
        {200, R"({"status":"ok","data":{"controller":{"app_placement_id":"x"}}})", "Response parse failed!"},
        {200, R"({"status":"ok","data":{"controller":[{"concurrent":"1024"}]}})", "Response parse failed!"},
        {404, kOkBody, "HTTP status 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        status = c.status;
        body = c.body;
        auto result = Refresh();
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_EQ(std::get<std::string>(result), c.message);
        EXPECT_EQ(ReadFile(MediationConfigManager::CacheFilePath()), kOkBody);
        EXPECT_EQ(MediationConfigManager::LastRefreshTime(), refreshed);
        EXPECT_FALSE(MediationConfigManager::IsRefreshing());
    }
}

// `data` may be missing from a successful answer: the refresh doesn't fail, the raw text replaces
// the cache, and the caller gets an empty optional.
TEST_F(ConfigServiceTest, AnOkAnswerWithoutDataIsCachedAndGivesNothing) {
    body = R"({"status":"ok","errno":0})";
    auto result = Refresh();
    ASSERT_TRUE(std::holds_alternative<std::optional<ResponseData>>(result));
    EXPECT_FALSE(std::get<std::optional<ResponseData>>(result));
    EXPECT_EQ(ReadFile(MediationConfigManager::CacheFilePath()), body);
}

TEST_F(ConfigServiceTest, AnAnswerLaterThanTheTimeOutFails) {
    // Declared before `slow` so that it outlives it: the server's destructor joins a thread whose
    // handler may still be using the gate.
    Gate gate;
    LoopbackServer slow;
    slow.Route("/Api/getConfigList", [&](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content(kOkBody, "application/json");
    });
    slow.Start();
    MediationServiceSettings settings;
    settings.BaseAddress = slow.BaseAddress();
    // The handler can't answer while the gate is closed, so this limit is what ends the exchange.
    settings.Http.timeoutMs = 200;
    MediationConfigManager::SetSettings(settings);
    auto result = Refresh();
    // Has to come before the first ASSERT. An early return with the gate closed would leave the
    // server's destructor joining a handler that never finishes.
    gate.Open();
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    // The fixture's data directory starts without a cache, so a file here could only come from the
    // failed refresh.
    EXPECT_FALSE(engine::FileSystem::Default().Exists(MediationConfigManager::CacheFilePath()));
    EXPECT_TRUE(MediationConfigManager::ShouldRefresh()); // every check asks again until one succeeds
}

TEST_F(ConfigServiceTest, TheRunEndingAbortsARunningRefresh) {
    Gate gate;
    LoopbackServer slow;
    slow.Route("/Api/getConfigList", [&](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content(kOkBody, "application/json");
    });
    slow.Start();
    MediationServiceSettings settings;
    settings.BaseAddress = slow.BaseAddress();
    MediationConfigManager::SetSettings(settings);
    // The test thread is busy inside Refresh(), so the abort comes from a second thread. It waits
    // until the request has reached the handler; an earlier abort might find nothing running.
    std::thread ender([&] {
        slow.WaitForRequests(1);
        MediationConfigManager::AbortRefresh();
    });
    auto result = Refresh();
    // Joined before any ASSERT can return, since destroying a joinable std::thread terminates the
    // process. The gate is still closed at this point, so the result can't come from a late
    // answer.
    ender.join();
    gate.Open();
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), "aborted");
}

TEST_F(ConfigServiceTest, ACacheReadWaitsForARunningRefresh) {
    Gate gate;
    LoopbackServer slow;
    slow.Route("/Api/getConfigList", [&](const httplib::Request&, httplib::Response& response) {
        gate.Wait();
        response.set_content(kOkBody, "application/json");
    });
    slow.Start();
    MediationServiceSettings settings;
    settings.BaseAddress = slow.BaseAddress();
    MediationConfigManager::SetSettings(settings);

    // Started directly instead of through Refresh(), which would drain the queue to the end and
    // leave no running refresh for the read to meet.
    auto refresh = MediationConfigManager::RefreshControllerFromServer();
    slow.WaitForRequests(1); // the refresh holds the write lock now
    auto read = MediationConfigManager::GetCachedConfig();
    // Opened only after the read has been requested, so the read is made while the answer is still
    // held back.
    gate.Open();
    auto cached = Await(read);
    // Rethrows if the refresh itself failed, and makes sure it is over before the servers go away.
    Await(refresh);
    // Had the read not waited, it would have found no cache file at all.
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->controller.size(), 1u);
}

// Takes one path through three states: no file, a whole answer, and JSON cut off after its first
// member. The file is written directly, so no request is involved.
TEST_F(ConfigServiceTest, TheCacheIsReadBackAndADamagedOneCountsAsAbsent) {
    auto none = MediationConfigManager::GetCachedConfig();
    EXPECT_FALSE(Await(none));

    ASSERT_TRUE(engine::WriteFileAtomic(MediationConfigManager::CacheFilePath(), std::string_view(kOkBody)));
    auto good = MediationConfigManager::GetCachedConfig();
    auto data = Await(good);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->app_id, "12");

    ASSERT_TRUE(
        engine::WriteFileAtomic(MediationConfigManager::CacheFilePath(), std::string_view("{\"status\":\"ok\",")));
    auto damaged = MediationConfigManager::GetCachedConfig();
    EXPECT_FALSE(Await(damaged));
    // To the caller a damaged cache looks like a missing one; the error line is what tells them
    // apart.
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Mediation cache"));
}

// The request must carry the real identifiers while the log shows them masked, so both ends are
// checked: the target the server received and the line written.
TEST_F(ConfigServiceTest, TheLoggedAddressHidesTheIdentifiers) {
    FormatServices& services = FormatServices::Get();
    services.AppInfo = [] {
        AppFacts facts;
        facts.DeviceId = "device-123";
        facts.AdId = "ad-456";
        facts.FirebaseDeviceId = "fbd-789";
        facts.FirebaseId = "fb-000";
        facts.DeviceModel = "Pixel";
        return facts;
    };
    L::ForceShowLog();
    ASSERT_TRUE(std::holds_alternative<std::optional<ResponseData>>(Refresh()));
    EXPECT_NE(server.LastTarget().find("ad_app_uid=device-123"), std::string::npos);
    // Without this flag the loop would pass even if no address line had been logged.
    bool sawAddress = false;
    for (const auto& line : log.MediationLines()) {
        // The Chinese prefix says that a refresh of the local config is starting; the match at
        // position 0 picks out that line alone.
        if (line.message.find("开始刷新Mediation本地配置-MediationURL: ") == 0) {
            sawAddress = true;
            // The "&" right after the mask proves the whole value was replaced, with no tail left
            // behind. The device model further down is not treated as an identifier and stays
            // readable.
            EXPECT_NE(line.message.find("ad_app_uid=***&"), std::string::npos);
            EXPECT_NE(line.message.find("lib_ad_id=***&"), std::string::npos);
            EXPECT_NE(line.message.find("firebase_device_id=***&"), std::string::npos);
            EXPECT_NE(line.message.find("lib_firebase_id=***&"), std::string::npos);
            EXPECT_NE(line.message.find("ad_app_model=Pixel&"), std::string::npos);
            for (const char* secret : {"device-123", "ad-456", "fbd-789", "fb-000"}) {
                EXPECT_EQ(line.message.find(secret), std::string::npos) << secret;
            }
        }
    }
    EXPECT_TRUE(sawAddress);
    EXPECT_TRUE(log.Contains("成功刷新Mediation默认配置："));
}

TEST(MediationParameter, QueryGoldenStringWithHostileDeviceFacts) {
    RequestFacts facts;
    facts.Package = "com.bubble.shooter";
    facts.App.AppVersionCode = 57;
    facts.App.FirstInstallTime = 1767225600000;
    // Unescaped, this value would add a second `test_mode` parameter. With "&" as %26 and "=" as
    // %3D it stays inside `ad_app_uid`.
    facts.App.DeviceId = "id&test_mode=1";
    facts.App.DeviceBrand = "Brand X";
    facts.App.DeviceModel = "Model #1/2?";
    facts.App.DeviceVersionName = "14";
    facts.App.DeviceVersionCode = 34;
    facts.App.AdId = "";
    facts.App.FirebaseDeviceId = "ф";
    facts.App.FirebaseId = "=";
    facts.ScreenWidth = 1080;
    facts.ScreenHeight = 2400;
    facts.AppVersion = "1.2.3";
    facts.Region = "TH";
    facts.NetStatus = "WIFI";
    facts.TestMode = true;
    MediationParameter parameter("12", "th");
    // Escaping works on UTF-8 bytes: "ф" is D1 84 and becomes %D1%84. An empty value keeps its
    // key, as `lib_ad_id=` shows, and the language "th" joins the region "TH" as th_TH.
    EXPECT_EQ(parameter.ToGetParameters(facts),
              "app_id=12&with_ecpm=1&ad_app_pkg=com.bubble.shooter&ad_app_code=57&sdk_version_name=OM_5.7.0-beta%2C1"
              "&sdk_version_code=2141&first_open_time=1767225600000&ad_app_uid=id%26test_mode%3D1"
              "&ad_app_brand=Brand%20X&ad_app_model=Model%20%231%2F2%3F&ad_app_os=14&ad_app_os_i=34"
              "&phone_width=1080&phone_height=2400&ad_app_ver=1.2.3&ad_app_cc=TH&ad_app_lang=th_TH"
              "&ad_app_net_status=WIFI&lib_ad_id=&firebase_device_id=%D1%84&lib_firebase_id=%3D&test_mode=1");

    // An empty region still leaves the underscore in the language value: "th_".
    facts.Region = "";
    facts.TestMode = false;
    std::string query = parameter.ToGetParameters(facts);
    EXPECT_NE(query.find("&ad_app_cc=&ad_app_lang=th_&"), std::string::npos);
    EXPECT_NE(query.find("&test_mode=0"), std::string::npos);
}

TEST(MediationParameter, RemoteUrlUsesTheServiceSettingAndTheEnginesLocale) {
    // The encoding suffix must not reach the query: only "th" and "TH" are used.
    engine::Application::SetDeviceLocale("th_TH.UTF-8");
    MediationServiceSettings settings;
    // The trailing slash must not double up with the one that starts the path.
    settings.BaseAddress = "https://service.example.invalid:8443/";
    MediationConfigManager::SetSettings(settings);
    std::string url = MediationConfigManager::GetRemoteUrl();
    EXPECT_EQ(url.rfind("https://service.example.invalid:8443/Api/getConfigList?app_id=&with_ecpm=1&", 0), 0u);
    EXPECT_NE(url.find("&ad_app_cc=TH&ad_app_lang=th_TH&"), std::string::npos);
    // Gives host and port without scheme or slash, taken from the settings whatever the package
    // name.
    EXPECT_EQ(DomainDistributionImpl().DistributeDomain("any.package"), "service.example.invalid:8443");
    // A hyphen separates the region just as an underscore does, and the language code keeps the
    // hyphen as given.
    engine::Application::SetDeviceLocale("zh-HK");
    EXPECT_EQ(LanguageUtil::GetLanguageCode(), "zh-HK");
    EXPECT_EQ(LanguageUtil::GetRegionCode(), "HK");
    engine::Application::SetDeviceLocale("en");
    EXPECT_EQ(LanguageUtil::GetRegionCode(), "");
    engine::Application::SetDeviceLocale("");
    MediationConfigManager::ResetForTests();
    EXPECT_EQ(MediationConfigManager::Settings().BaseAddress, "https://mediation-api.invalid");
}

TEST(ConfigHelpers, LanguageCodes) {
    struct Case {
        int language;
        const char* code;
    };
    // Separators differ between entries: 41 gives "zh-HK" with a hyphen, 40 gives "zh_CN" with an
    // underscore. 42 is the last valid index and shares "en" with 10; 43 and -1 throw.
    const Case cases[] = {{36, "th"},    {37, "tr"},    {32, "sk"}, {33, "sl"}, {20, "in"},
                          {41, "zh-HK"}, {40, "zh_CN"}, {42, "en"}, {0, "af"},  {10, "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LanguageUtil::GetLanguageCode(c.language), c.code);
    }
    EXPECT_THROW(LanguageUtil::GetLanguageCode(43), LanguageOutOfRange);
    EXPECT_THROW(LanguageUtil::GetLanguageCode(-1), LanguageOutOfRange);
}

TEST(ConfigHelpers, AppIds) {
    engine::ConsoleCapture console;
    EXPECT_EQ(AppIdParser::GetAppId("a-12~i-34"), "12");
    EXPECT_EQ(AppIdParser::GetAppId(":-56~i-34"), "56");
    EXPECT_EQ(AppIdParser::GetAppId("987"), "987");
    // When several entries match, the last one wins: ":-1" is replaced by ":-2", and "i-3" doesn't
    // match.
    EXPECT_EQ(AppIdParser::GetAppId(":-1~:-2~i-3"), "2");
    EXPECT_EQ(AppIdParser::GetAppId("i-34", 'i'), std::optional<std::string>("34"));
    // Asking for a letter that has no entry gives nullopt, while the call without a letter throws.
    EXPECT_EQ(AppIdParser::GetAppId("i-34", 'a'), std::nullopt);
    try {
        AppIdParser::GetAppId("i-34");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Not found matched appId!origin id =i-34");
    }
    EXPECT_THROW(AppIdParser::GetAppId("a-12x"), std::runtime_error);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "Bad format id found:a-12x "));
}

// The ids read from the settings resource itself, and its three failures.
TEST(ConfigHelpers, AppIdsFromTheSettingsResource) {
    const std::filesystem::path shipped = engine::Application::resourcesPath();
    engine::Resources::UnloadAll();
    EXPECT_EQ(AppIdParser::GetAppId(), "20466"); // the shipped "a-20466~:-20466"
    EXPECT_EQ(AppIdParser::GetRuntimeAppId('i'), std::optional<std::string>("20466"));

    engine::Resources::Override("sorvel_mediation_config", R"({"appId": "i-7~a-8"})");
    EXPECT_EQ(AppIdParser::GetAppId(), "8");
    EXPECT_EQ(AppIdParser::GetRuntimeAppId('i'), std::optional<std::string>("7"));
    EXPECT_EQ(AppIdParser::GetRuntimeAppId('w'), std::nullopt);

    // Returning "no error" turns a missing exception into a readable mismatch of messages.
    auto failure = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    const std::pair<const char*, const char*> cases[] = {
        {"", "mediation config file's content is null!"},
        {R"({"appId": ""})", "app_id in mdp file is null or empty."},
        {R"({"appStoreUrl": "x"})", "app_id in mdp file is null or empty."},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        engine::Resources::UnloadAll();
        engine::Resources::Override("sorvel_mediation_config", text);
        EXPECT_EQ(failure([] { AppIdParser::GetAppId(); }), message);
        // GetRuntimeAppId gives nullopt for an absent letter, but a config without a usable
        // `appId` makes it throw just like GetAppId.
        EXPECT_EQ(failure([] { AppIdParser::GetRuntimeAppId('a'); }), message);
    }

    // Drops the last override; its text would otherwise still be found and the load below could
    // not fail.
    engine::Resources::UnloadAll();
    engine::Application::SetResourcesPath(shipped / "no-such-folder");
    EXPECT_EQ(failure([] { AppIdParser::GetAppId(); }), "mediation config file can not loaded as text asset!");
    // The resources path is process-wide, so later tests need the shipped one back.
    engine::Application::SetResourcesPath(shipped);
    engine::Resources::UnloadAll();
}

TEST(ConfigHelpers, RecordRules) {
    AdsGlobalConfig global;
    global.adx_switch = "ON";
    // Matching is case-sensitive: "ON" is not "on" and counts as no setting.
    EXPECT_EQ(global.AdxSwitch(), AdxSwitch::NONE);
    global.adx_switch = "off";
    EXPECT_EQ(global.AdxSwitch(), AdxSwitch::OFF);
    EXPECT_DOUBLE_EQ((CsIdValue{"u", "0.75"}.Value()), 0.75);
    EXPECT_DOUBLE_EQ((CsIdValue{"u", "abc"}.Value()), -1);

    PlatformMedium high;
    high.extra_data.ecpm = 3.5f;
    PlatformMedium low;
    low.extra_data.ecpm = 2.0f;
    std::vector<PlatformMedium> units{low, high};
    // CompareTo is negative for the higher ecpm, so 3.5 moves ahead of 2.0 although it was added
    // second.
    std::sort(units.begin(), units.end(), [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
    EXPECT_FLOAT_EQ(units[0].extra_data.ecpm, 3.5f);

    PlatformMedium nan;
    nan.extra_data.ecpm = std::numeric_limits<float>::quiet_NaN();
    EXPECT_GT(nan.CompareTo(low), 0); // NaN is the smallest: it sorts last

    high.Index = 4;
    high.platform_id = 50002;
    // The clone keeps the ecpm but takes its own platform id, and its Index restarts at 0 instead
    // of keeping 4.
    PlatformMedium adx = high.Clone2Adx();
    EXPECT_EQ(adx.platform_id, 50025);
    EXPECT_EQ(adx.Index, 0);
    EXPECT_FLOAT_EQ(adx.extra_data.ecpm, 3.5f);
}

TEST(ConfigHelpers, NetworkStatus) {
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(NetworkUtils::GetNetworkStatus(), "None");
    EXPECT_FALSE(NetworkUtils::NetAvailable());
    engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(NetworkUtils::GetNetworkStatus(), "Mobile");
    engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(NetworkUtils::GetNetworkStatus(), "WIFI");
}
