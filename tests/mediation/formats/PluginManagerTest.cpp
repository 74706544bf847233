#include "NetworkFixture.h"

namespace networktest {
namespace {

using PluginManagers = NetworkTest;

TEST_F(PluginManagers, SharedStoreTextsOverTheAndroidHalf) {
    PluginManagerHelper::SetAdaptiveBanner(true);
    // A flag is written as "True" with a capital. Reading ignores case and surrounding spaces, so
    // " TRUE " is true, while any other word tried here, such as "yes", is false.
    EXPECT_EQ(PluginManagerHelper::PluginManager().GetExtraParameter("configuration", "adaptive_banner"), "True");
    struct Case {
        const char* stored;
        bool adaptive;
    };
    for (const Case& c : {Case{"true", true}, Case{" TRUE ", true}, Case{"yes", false}, Case{"False", false}}) {
        SCOPED_TRACE(c.stored);
        PluginManagerHelper::PluginManager().SetExtraParameter("configuration", "adaptive_banner", c.stored);
        EXPECT_EQ(PluginManagerHelper::AdaptiveBanner(), c.adaptive);
    }

    // The two margins fill the second and fourth of four comma-separated numbers, under a key made
    // from the size: 12 and 34 for 320 by 50 become "0,12,0,34" at "320_50". A size that was never
    // written reads as 0 and 0.
    PluginManagerHelper::SetVerticalMargins(ADSize::Banner, 12, 34);
    EXPECT_EQ(PluginManagerHelper::PluginManager().GetExtraParameter("banner_margins", "320_50"), "0,12,0,34");
    EXPECT_EQ(PluginManagerHelper::GetVerticalMargins(ADSize::Banner), (std::pair<std::int32_t, std::int32_t>{12, 34}));
    EXPECT_EQ(PluginManagerHelper::GetVerticalMargins(ADSize::MediumRectangle),
              (std::pair<std::int32_t, std::int32_t>{0, 0}));

    StandIn::SetAdaptiveBannerHeightInPx(171);
    EXPECT_EQ(PluginManagerHelper::GetAdaptiveBannerHeightInPx(), 171);
    auto heights = engine::JavaRuntime::CallsTo(Android::PluginManager::ClassName, "GetAdaptiveBannerHeightInPx");
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_TRUE(heights[0].args.empty());
}

TEST_F(PluginManagers, ResumeTimeIsWholeSecondsAndZeroWhenMissingOrUnreadable) {
    EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), 0); // the half never started: no time at all
    struct Case {
        const char* stored;
        std::int64_t seconds;
    };
    // The stored text is in milliseconds and the result drops the remainder: 999 gives 0, 1000
    // gives 1, and 1735000123456 gives 1735000123. Text that is no number gives 0 and does not
    // throw.
    for (const Case& c :
         {Case{"999", 0}, Case{"1000", 1}, Case{"1735000123456", 1735000123}, Case{"soon", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.stored);
        PluginManagerHelper::PluginManager().SetExtraParameter("configuration", "app_resumed_time", c.stored);
        EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), c.seconds);
    }
}

TEST_F(PluginManagers, PluginStartReportsOnceThroughTheCallbackProxy) {
    auto callback = std::make_shared<InitializedCallbackImpl>();
    std::vector<bool> reports;
    callback->AddInitializeEvent([&](bool ok) { reports.push_back(ok); });
    PluginManagerHelper::Initialize(true, callback);
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    auto calls = engine::JavaRuntime::CallsTo(Android::PluginManager::ClassName, "Initialized");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].args[0].AsBool());
    // The half noted the resume as it started.
    engine.ManualWall()->Set(5000000);
    // A start without a callback is allowed. It comes after the clock was set to 5000000 ms, hence
    // the 5000 seconds read next.
    PluginManagerHelper::Initialize(false, nullptr);
    EXPECT_EQ(PluginManagerHelper::GetAppResumedTime(), 5000);
    // The Android half accepts the Impl type used above but refuses the plain callback, although
    // the engine twins accept it in the last test.
    EXPECT_THROW(PluginManagerHelper::Initialize(false, std::make_shared<Orvan::InitializedCallback>()),
                 std::invalid_argument);
}

TEST_F(PluginManagers, DeviceFactsAreAskedOnceAndUnknownTimesAgain) {
    // The values -1 and "" stand for facts that are not known yet. They must not be cached for
    // good, unlike the brand.
    StandIn::DeviceFacts facts;
    facts.firstInstallTime = -1;
    facts.deviceId = "";
    StandIn::SetDeviceFacts(facts);
    EXPECT_EQ(AppInfo::GetDeviceBrand(), "Headless");
    EXPECT_EQ(AppInfo::GetAppFirstInstallTime(), -1);
    const auto mirrorCalls = [] {
        return engine::JavaRuntime::CallsTo(Android::DeviceMirror::ClassName, "GetAppFirstInstallTime").size();
    };
    EXPECT_EQ(mirrorCalls(), 2u); // the start, then the refresh of -1
    facts.firstInstallTime = 1234;
    facts.deviceId = "dev-1";
    facts.brand = "Other";
    StandIn::SetDeviceFacts(facts);
    // The first of these reads finds -1 cached and asks again, the second is answered from the
    // cache. That adds one call to the two before it, which makes 3.
    EXPECT_EQ(AppInfo::GetAppFirstInstallTime(), 1234);
    EXPECT_EQ(AppInfo::GetAppFirstInstallTime(), 1234);
    EXPECT_EQ(mirrorCalls(), 3u);
    EXPECT_EQ(AppInfo::GetDeviceId(), "dev-1");
    EXPECT_EQ(AppInfo::GetDeviceBrand(), "Headless"); // cached for the process
}

TEST_F(PluginManagers, EngineTwinsAnswerWithoutTheAndroidHalf) {
    // The twins are installed before the Java classes are removed, so any answer below has to come
    // from the engine side.
    Formats::Install(Formats::AdBackend::Simulated);
    engine::JavaRuntime::ResetForTests(); // no Android classes at all
    auto callback = std::make_shared<Orvan::InitializedCallback>();
    std::vector<bool> reports;
    callback->AddInitializeEvent([&](bool ok) { reports.push_back(ok); });
    PluginManagerHelper::Initialize(true, callback);
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    // A key that was never written gives no value, which is distinct from an empty text.
    EXPECT_FALSE(PluginManagerHelper::PluginManager().GetExtraParameter("never", "written"));
    PluginManagerHelper::SetVerticalMargins(ADSize::Banner, 1, 2);
    EXPECT_EQ(PluginManagerHelper::GetVerticalMargins(ADSize::Banner), (std::pair<std::int32_t, std::int32_t>{1, 2}));
    EXPECT_EQ(AppInfo::GetDeviceBrand(), "Mac-os");
    EXPECT_EQ(AppInfo::GetDeviceModel(), "Mac-os-Device-Model");
    EXPECT_EQ(AppInfo::GetDeviceVersionName(), "editor-ver");
    EXPECT_EQ(AppInfo::GetDeviceVersionCode(), 2141);
    EXPECT_GT(PluginManagerHelper::GetAdaptiveBannerHeightInPx(), 0);
    // The service hook must lead to the same source as AppInfo, so the model is read through it
    // too.
    EXPECT_EQ(hooks::Call(FormatServices::Get().AppInfo).DeviceModel, "Mac-os-Device-Model");
}

} // namespace
} // namespace networktest
