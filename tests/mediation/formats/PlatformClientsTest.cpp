/*
 * Drives the ad network clients behind PlatformExtension and the settings resource that names the
 * networks and their keys. The PlatformClients fixture installs the network backend before a test
 * body runs, so a client looked up by platform is one that the backend supplies. What a client did
 * is then read back from the calls recorded by the Java runtime, from the log or engine console,
 * and from the ads handed to handlers. Hooks, resource overrides and the debug and test switches
 * are process-wide state, so the order of steps within a test matters.
 */
#include "NetworkFixture.h"

#include <set>
#include <thread>

namespace networktest {
namespace {

// The base fixture is complete before this constructor body runs, so the backend is installed over
// the state that NetworkTest has prepared.
struct PlatformClients : NetworkTest {
    PlatformClients() { Formats::Install(Formats::AdBackend::Network); }
};

TEST(PlatformSettingsModel, KeepsTheRuntimeNetworksInOrderAndFallsBackForTheAppKey) {
    // Five entries go in and two come out as runtime platforms. Id 0 names no network, 50001 has
    // an empty Android version and 50030 has none at all, which leaves 50027 (Applovin) and 50002
    // (Admob) in their input order. The unknown field on the last entry does not spoil the parse.
    auto settings = PlatformSettings::FromJson(R"({"appId":"a-1","platforms":[
        {"platformId":50027,"androidVersionName":"12.1","metaKeys":{"android":"max-key"}},
        {"platformId":0,"androidVersionName":"1"},
        {"platformId":50001,"androidVersionName":""},
        {"platformId":50030},
        {"platformId":50002,"androidVersionName":"22.0","unknown":true}]})");
    ASSERT_TRUE(settings);
    // The JSON does not carry this text, so the value comes from the model's default.
    EXPECT_EQ(*settings->userTrackingUsageDescriptionEn, "This uses device info for more personalized ads and content");
    auto supported = settings->SupportedRuntimePlatforms();
    ASSERT_TRUE(supported);
    ASSERT_EQ(supported->size(), 2u);
    EXPECT_EQ((*supported)[0].Platform(), Core::Platform::Applovin);
    EXPECT_EQ((*supported)[1].Platform(), Core::Platform::Admob);

    const PlatformInfo& max = (*supported)[0];
    // A configured key wins over the one in the settings. An empty string counts as not
    // configured, just like nullopt, so both fall back to metaKeys.android. Admob has neither here
    // and gets an empty key, not an error.
    EXPECT_EQ(max.GetAppKey(std::string("configured")), "configured");
    EXPECT_EQ(max.GetAppKey(std::string()), "max-key");
    EXPECT_EQ(max.GetAppKey(std::nullopt), "max-key");
    EXPECT_EQ((*supported)[1].GetAppKey(std::nullopt), "");

    // The search covers the full list and not the filtered one: Aps is found although its missing
    // version kept it out of the runtime platforms. A network with no entry yields an info whose
    // id is 0.
    EXPECT_EQ(settings->SearchPlatform(Core::Platform::Aps).platformId, 50030);
    EXPECT_EQ(settings->SearchPlatform(Core::Platform::Adx).platformId, 0);
    // Settings without a platforms list give no value, which differs from an empty list. A root
    // that is not an object, or an id of the wrong type, makes the whole parse give nothing
    // instead of partial settings.
    EXPECT_FALSE(PlatformSettings{}.SupportedRuntimePlatforms());
    EXPECT_FALSE(PlatformSettings::FromJson("[1]"));
    EXPECT_FALSE(PlatformSettings::FromJson(R"({"platforms":[{"platformId":"x"}]})"));
}

// The installed formats report a failed fire-and-forget step on the engine's error log.
TEST_F(PlatformClients, TheInstalledFormatsReportUnhandledFailuresOnTheErrorLog) {
    // Emptied first so that the check after the second Install can pass only if that call supplies
    // the hook.
    FormatHooks::Get().ReportUnhandled = nullptr;
    Formats::Install(Formats::AdBackend::Network);
    ASSERT_TRUE(FormatHooks::Get().ReportUnhandled);
    auto admob = ClientFor<IAdAccess>(Core::Platform::Admob, ADStyle::Interstitial);
    // Nothing is returned or thrown to the caller for the empty unit id, so the hook is the one
    // way this error shows up. That failures stays empty proves that the report went to the
    // console instead.
    admob->Show("");
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "Unhandled ad error: "));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "unitId can not be null or empty."));
    EXPECT_TRUE(failures.empty());
}

TEST_F(PlatformClients, SettingsResourceReadNowFailsOnlyWhenAsked) {
    engine::Resources::UnloadAll();
    // Whether a text is still found after unloading depends on the resources of the run, so the
    // missing case is checked only when there is none. The try block is used because the message
    // has to be compared as well as the type.
    if (!engine::Resources::LoadText(PlatformSettings::ResourceName)) {
        try {
            PlatformSettings::RetrieveSync(true);
            ADD_FAILURE() << "a missing resource did not fail";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Mediation config file load failed for name sorvel_mediation_config");
        }
        EXPECT_FALSE(PlatformSettings::RetrieveSync(false).platforms);
    }
    // An empty text is treated like a missing one: it throws when the argument is true and gives
    // settings with no values when it is false.
    engine::Resources::Override(PlatformSettings::ResourceName, "");
    EXPECT_THROW(PlatformSettings::RetrieveSync(true), std::runtime_error);
    EXPECT_FALSE(PlatformSettings::RetrieveSync(false).appId);
    engine::Resources::Override(PlatformSettings::ResourceName, R"({"appId":"a-9","platforms":[]})");
    EXPECT_EQ(PlatformSettings::RetrieveSync(true).appId, "a-9");
    // Text that is present but cannot be parsed does not throw even with true. The caller gets
    // settings without an appId, so the flag covers absence and not bad content.
    engine::Resources::Override(PlatformSettings::ResourceName, "not json");
    EXPECT_FALSE(PlatformSettings::RetrieveSync(true).appId);
    engine::Resources::UnloadAll();
}

TEST_F(PlatformClients, EachNetworkStartsItsInitializerWithItsKeyAndReportsOnce) {
    MediationSwitches::SetDebugMode(true); // the library logs only then
    // Answers for Applovin's id alone. The other networks get nullopt and must use what their meta
    // key offers.
    FormatHooks::Get().FindAppKeyForPlatform = [](std::int32_t id) -> std::optional<std::string> {
        if (id == 50027) {
            return std::string("from-config");
        }
        return std::nullopt;
    };
    // Adx reports failure from another thread and Aps never reports, which is why their expected
    // lists below are {false} and empty.
    StandIn::ScriptInit("adx", {StandIn::InitScript::Outcome::Fail, StandIn::Delivery::FromThread});
    StandIn::ScriptInit("aps", {StandIn::InitScript::Outcome::Silent});
    struct Case {
        Core::Platform platform;
        const char* initializer;
        std::string metaKey;
        std::string expectedKey;
        std::vector<bool> reports;
    };
    // The keys follow from the hook above: Applovin gets "from-config" although it has a meta key,
    // while Facebook and Aps fall back to theirs. Admob is passed an empty key even though
    // "ignored" is set, so its initializer does not take the meta key.
    const std::vector<Case> cases = {
        {Core::Platform::Facebook,
         "com.orvanix.ads.plugins.facebook.FacebookInitializer",
         "fb-meta",
         "fb-meta",
         {true}},
        {Core::Platform::Admob, "com.orvanix.ads.plugins.google.GoogleAdmobInitializer", "ignored", "", {true}},
        {Core::Platform::Adx, "com.orvanix.ads.plugins.adx.AdxInitializer", "", "", {false}},
        {Core::Platform::Applovin, "com.orvanix.ads.plugins.max.MaxInitializer", "max-meta", "from-config", {true}},
        {Core::Platform::Aps, "com.orvanix.ads.plugins.aps.ApsInitializer", "aps-meta", "aps-meta", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.platform));
        PlatformInfo info;
        info.SetPlatform(c.platform);
        info.androidVersionName = "1.0";
        info.metaKeys.android = c.metaKey;
        std::vector<bool> reports;
        // The reports are compared as soon as Initialize returns, with no drain of a queue, so an
        // outcome delivered from a thread must have arrived by then too. Comparing the whole
        // vector also catches a second report.
        PlatformExtension::GetPlatformClient(c.platform).Initialize(info, [&](bool ok) { reports.push_back(ok); });
        EXPECT_EQ(reports, c.reports);
        auto calls = engine::JavaRuntime::CallsTo(c.initializer, "Initialize");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0].AsString(), c.expectedKey);
        // The second argument is the proxy through which the Java side reports its outcome.
        EXPECT_EQ(calls[0].args[1].AsProxy()->InterfaceName(), "com.orvanix.ads.plugins.InitializedCallback");
        EXPECT_TRUE(log.Contains("调用平台" + ToString(c.platform) + "的初始化方法"));
    }
    EXPECT_TRUE(log.Contains("平台Adx初始化回调完成，结果为：False"));
    EXPECT_TRUE(log.Contains("平台Facebook初始化回调完成，结果为：True"));
}

TEST_F(PlatformClients, FactoriesGiveOneUseClientsExceptTheSharedMaxOnes) {
    for (auto platform : {Core::Platform::Facebook, Core::Platform::Admob, Core::Platform::Adx}) {
        auto& network = dynamic_cast<IFormatPlatformClient&>(PlatformExtension::GetPlatformClient(platform));
        // Both temporaries live until the comparison ends, so different pointers really mean
        // different objects and not a freed address used again. Two null results would compare
        // equal and fail here.
        EXPECT_NE(network.CreateMRecClient(), network.CreateMRecClient());
        EXPECT_NE(network.CreateBannerClient(), network.CreateMRecClient());
        EXPECT_NE(network.CreateRewardClient(), network.CreateRewardClient());
        // The cast gives null both for a missing client and for one of another kind, so this
        // checks the two together.
        EXPECT_TRUE(std::dynamic_pointer_cast<TimesFullScreenClient>(network.CreateInterstitialClient()));
    }
    auto& max = dynamic_cast<IFormatPlatformClient&>(PlatformExtension::GetPlatformClient(Core::Platform::Applovin));
    // MAX hands out one shared object for MRECs and one for rewarded ads, so handlers set on these
    // clients are seen by all who hold them. MREC and banner are still separate objects, and
    // interstitial clients are created anew.
    EXPECT_EQ(max.CreateMRecClient(), max.CreateMRecClient());
    EXPECT_NE(max.CreateMRecClient(), max.CreateBannerClient());
    EXPECT_EQ(max.CreateRewardClient(), ApplovinPlatform::MaxRewardClient());
    EXPECT_NE(max.CreateInterstitialClient(), max.CreateInterstitialClient());
    EXPECT_EQ(max.RetrieveAdClientClassName(ADStyle::Banner), "com.orvanix.ads.plugins.max.MaxBannerClient");
    auto& aps = dynamic_cast<IFormatPlatformClient&>(PlatformExtension::GetPlatformClient(Core::Platform::Aps));
    // Aps takes part in initialization but has no format clients: callers must expect null here,
    // and an empty class name.
    EXPECT_FALSE(aps.CreateBannerClient());
    EXPECT_FALSE(aps.CreateRewardClient());
    EXPECT_EQ(aps.RetrieveAdClientClassName(ADStyle::Reward), "");
}

TEST_F(PlatformClients, TestUnitIdsPerNetwork) {
    auto& fb = PlatformExtension::GetPlatformClient(Core::Platform::Facebook);
    // Facebook puts a format-specific prefix and '#' before the given unit, so "u" becomes
    // "IMG_16_9_APP_INSTALL#u". A style outside the enum throws instead of falling back to one of
    // the prefixes.
    EXPECT_EQ(fb.GetTestUnitId(ADStyle::Reward, "u"), "VID_HD_9_16_39S_APP_INSTALL#u");
    EXPECT_EQ(fb.GetTestUnitId(ADStyle::Banner, "u"), "IMG_16_9_APP_INSTALL#u");
    EXPECT_EQ(fb.GetTestUnitId(ADStyle::Interstitial, "u"), "IMG_16_9_APP_INSTALL#u");
    EXPECT_THROW(fb.GetTestUnitId(static_cast<ADStyle>(7), "u"), std::out_of_range);
    auto& admob = PlatformExtension::GetPlatformClient(Core::Platform::Admob);
    EXPECT_EQ(admob.GetTestUnitId(ADStyle::Interstitial, "u"), GoogleAdsClient::TestUnitInterstitialID);
    // Adx has no test unit of its own here and returns the id it was given.
    EXPECT_EQ(PlatformExtension::GetPlatformClient(Core::Platform::Adx).GetTestUnitId(ADStyle::Reward, "u"), "u");

    auto& max = PlatformExtension::GetPlatformClient(Core::Platform::Applovin);
    // The MAX id is 16 lower-case hex digits. Asking again with the same style and unit must give
    // the same text, and another style a different one.
    const std::string banner = max.GetTestUnitId(ADStyle::Banner, "u");
    EXPECT_EQ(banner.size(), 16u);
    EXPECT_EQ(banner.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(max.GetTestUnitId(ADStyle::Banner, "u"), banner);
    EXPECT_NE(max.GetTestUnitId(ADStyle::Reward, "u"), banner);
}

TEST_F(PlatformClients, MaxRewardedAdKeepsOneObjectPerUnitAndTakesOnlyANewAdsData) {
    auto client = ClientFor<MaxRewardClient>(Core::Platform::Applovin, ADStyle::Reward);
    struct Probe : ILoadCallback {
        std::vector<PluginAdPtr> ads;
        void OnLoadSuccess(const PluginAdPtr& ad) override { ads.push_back(ad); }
        void OnLoadFailed(const ErrorPtr&) override {}
    };
    auto probe = std::make_shared<Probe>();
    // Sets the callback again before each delivery, so three deliveries have to produce three
    // entries in the probe.
    auto deliver = [&](const char* json) {
        client->SetLoadCallback("r1", probe);
        client->OnAdLoaded("r1", std::any(std::string(json)));
    };
    // The three deliveries arrive as the same object. Anyone who kept the first pointer therefore
    // sees later data through it: after "b" that object reads id "b" and revenue 2.5, and
    // GetPluginAd returns it as well.
    deliver(R"({"id":"a","revenue":1.5})");
    deliver(R"({"id":"a","revenue":9.0})");
    deliver(R"({"id":"b","revenue":2.5})");
    ASSERT_EQ(probe->ads.size(), 3u);
    EXPECT_EQ(probe->ads[0], probe->ads[1]);
    EXPECT_EQ(probe->ads[1], probe->ads[2]);
    auto ad = std::dynamic_pointer_cast<RevenuePluginAd>(probe->ads[2]);
    EXPECT_EQ(ad->GetId(), "b");
    EXPECT_DOUBLE_EQ(ad->StoredRevenue(), 2.5);
    EXPECT_EQ(client->GetPluginAd(), probe->ads[2]);
}

TEST_F(PlatformClients, FacebookAndAdxAdsCarryTheClientsOneRandomValue) {
    std::set<double> seen;
    for (int i = 0; i < 3; ++i) {
        auto client = ClientFor<RandomValueFullScreenClient>(Core::Platform::Adx, ADStyle::Interstitial);
        std::vector<std::shared_ptr<RevenuePluginAd>> ads;
        client->OnAdLoadedEvent().Add(
            [&](const PluginAdPtr& ad) { ads.push_back(std::dynamic_pointer_cast<RevenuePluginAd>(ad)); });
        client->OnAdLoaded("x", std::any(std::string(R"({"id":"1"})")));
        ASSERT_EQ(ads.size(), 1u);
        const double value = client->RandomValue();
        // The cast drops any fraction, so equality shows that the value is a whole number. With
        // the two bounds below it lies within 1 to 99.
        EXPECT_EQ(value, static_cast<int>(value));
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 99);
        // Test mode is on just for this read, in which the ad reports the client's random value as
        // its revenue. The switch is global, so it is turned off again before the next round.
        MediationSwitches::SetTestModeForTests(true);
        EXPECT_EQ(ads[0]->GetRevenue(), value);
        MediationSwitches::SetTestModeForTests(false);
    }
    auto admob = ClientFor<TimesFullScreenClient>(Core::Platform::Admob, ADStyle::Interstitial);
    PluginAdPtr loaded;
    admob->OnAdLoadedEvent().Add([&](const PluginAdPtr& ad) { loaded = ad; });
    // The same JSON that gave a revenue ad above yields the shared empty ad from this client, so
    // handlers still receive an object and not null.
    admob->OnAdLoaded("x", std::any(std::string(R"({"id":"1"})")));
    EXPECT_EQ(loaded, EmptyPluginAd::Instance());
}

TEST_F(PlatformClients, MaxCustomDataIsTheLevelIdAsJson) {
    // Null parameters and parameters without a level id both mean that there is no custom data,
    // not an empty JSON object.
    EXPECT_FALSE(ApplovinPlatform::GetMaxCustomData(nullptr));
    EXPECT_FALSE(ApplovinPlatform::GetMaxCustomData(ExtraLocalParams::Create()));
    // The quote in the level id has to be escaped: L"7 is written as L\"7, which keeps the result
    // valid JSON.
    EXPECT_EQ(*ApplovinPlatform::GetMaxCustomData(ExtraLocalParams::Create()->CurrentLid("L\"7")),
              R"({"current_lid":"L\"7"})");
}

} // namespace
} // namespace networktest
