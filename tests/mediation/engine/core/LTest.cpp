#include "mediation/engine/core/L.h"

#include "../MediationFixture.h"
#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/FunctionLogUtil.h"
#include "mediation/engine/core/GameTime.h"

#include <thread>

using namespace OrvanMediation;

namespace {
struct LTest : MediationTest {};

TraceFacts AdmobRequest() {
    TraceFacts facts;
    facts.RequestKey = "0123456789ABCDEF0123456789ABCDEF";
    facts.PlacementId = "27245";
    facts.Style = ADStyle::Interstitial;
    facts.LoadMethod = 1024;
    facts.AdUnit = TraceFacts::Unit{0, Core::Platform::Admob, "app-key", "unit-a", "unit-test", 2.5f};
    return facts;
}
} // namespace

TEST_F(LTest, WritesNothingWhileTheLogIsOff) {
    L::D("d");
    L::I("i");
    L::W("w");
    L::E("e");
    TraceFacts facts = AdmobRequest();
    L::Do("In", "onAdRequest", &facts, 0, nullptr, nullptr);
    FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle::Reward, "home");
    EXPECT_TRUE(log.MediationLines().empty());
}

TEST_F(LTest, ForcedLogWritesUnderTheSubTagsWithTheirPriorities) {
    L::ForceShowLog();
    EXPECT_TRUE(L::ShowLog());
    L::D("value {0} stays");
    L::I("info");
    L::W("warn");
    L::E("error {1}");
    auto lines = log.MediationLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].tag, "Mediation::d");
    EXPECT_EQ(lines[0].priority, 3);
    EXPECT_EQ(lines[0].message, "value {0} stays");
    EXPECT_EQ(lines[1].priority, 4);
    EXPECT_EQ(lines[2].priority, 5);
    EXPECT_EQ(lines[2].tag, "Mediation::d");
    EXPECT_EQ(lines[3].tag, "Mediation::e");
    EXPECT_EQ(lines[3].priority, 6);
    EXPECT_EQ(lines[3].message, "error {1}");
}

TEST_F(LTest, DebugModeAloneTurnsTheLogOn) {
    MediationSwitches::SetDebugMode(true);
    L::D("on");
    ASSERT_EQ(log.MediationLines().size(), 1u);
}

TEST_F(LTest, RequestTraceLines) {
    L::ForceShowLog();
    TraceFacts facts = AdmobRequest();
    L::Do("In", "onAdRequest", &facts, 0, nullptr, nullptr);
    L::Do("Out", "onAdFailedToLoad", nullptr, 0, nullptr, nullptr);

    AdValue paid;
    paid.Value = 42;
    paid.CurrencyCode = "USD";
    std::string error = "40001:<ByTimeout>";
    TraceFacts noUnit = facts;
    noUnit.AdUnit.reset();
    noUnit.LoadMethod.reset();
    L::Do("Out", "OnAdPaid", &noUnit, 1.25, &paid, &error);

    auto lines = log.MediationLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].tag, "Mediation::ads");
    EXPECT_EQ(lines[0].priority, 4);
    EXPECT_EQ(lines[0].message,
              "In: ==> onAdRequest # { Id=0123456789ABCDEF0123456789ABCDEF, PlacementId=27245, Format=Interstitial, "
              "LoadMethod=1024, Step=0, Platform=Admob, SdkAppId=app-key, SdkUnitId=unit-a, "
              "ReqSdkUnitId=unit-test, Value=2.5. }");
    EXPECT_EQ(lines[1].message, "Out: ==> onAdFailedToLoad request param is null.");
    EXPECT_EQ(lines[2].message,
              "Out: ==> OnAdPaid # { Id=0123456789ABCDEF0123456789ABCDEF, PlacementId=27245, Format=Interstitial, "
              "Value=1.25, AdValue=[Value: 42, CurrencyCode: USD], Error=[40001:<ByTimeout>]. }");
}

TEST_F(LTest, AGivenValueAboveZeroIsKeptAndUnknownNetworksPrintAsNumbers) {
    TraceFacts facts = AdmobRequest();
    facts.AdUnit->Platform = static_cast<Core::Platform>(777);
    std::string line = L::TraceLine("In", "onAdLoaded", &facts, 3, nullptr, nullptr);
    EXPECT_NE(line.find("Platform=777, "), std::string::npos);
    EXPECT_NE(line.find(", Value=3. }"), std::string::npos);
}

TEST_F(LTest, FeatureLineFormats) {
    EXPECT_EQ(FunctionLogUtil::FeatureLine("MaxCs-", "start", "go"), "MaxCs-start =>  go");
    EXPECT_EQ(FunctionLogUtil::CsMaxV5PlusLine(std::nullopt, "m"), "CsMaxV5Plus  =>  m");
    EXPECT_EQ(FunctionLogUtil::CsMaxV5PlusLine(FunctionLogUtil::CsMaxV5Request{ConcurrentMode::CsMaxV5, 17}, "m"),
              "CsMaxV5@17  =>  m");
    FunctionLogUtil::CsFacts conf{"27246", ConcurrentMode::CsV10, Core::Platform::Admob, "KEY"};
    EXPECT_EQ(FunctionLogUtil::CsLine(conf, "pick", "msg"),
              "CS-pick => PlacementId:27246,CsV10:1026,CsPlatform:Admob,RequestKey:KEY,\nmsg");
}

TEST_F(LTest, DeveloperFeatureLogsWriteOnlyInTheDeveloperBuild) {
    L::ForceShowLog();
    FunctionLogUtil::LogMaxCs("tag", "message");
    FunctionLogUtil::LogUmp("consent");
    if constexpr (FunctionLogUtil::IsDevEnvironment) {
        EXPECT_TRUE(log.Contains("MaxCs-tag =>  message"));
        EXPECT_TRUE(log.Contains("UMP -> consent"));
    } else {
        EXPECT_TRUE(log.MediationLines().empty());
    }
}

TEST_F(LTest, TriggerLinesNeedDebugModeNotTheForcedSwitch) {
    L::ForceShowLog();
    FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle::Reward, "home");
    EXPECT_TRUE(log.MediationLines().empty());

    MediationSwitches::SetDebugMode(true);
    engine.ManualWall()->Set(1000500);
    std::string error = "30004:<ByNoCacheWhenTrigger>";
    FunctionLogUtil::LogTriggerCallback(ADStyle::Interstitial, "victory", false, 1000000, &error);
    FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle::Reward, "home");
    auto lines = log.MediationLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "Trigger Callback => [adStyle:Interstitial,scene:victory,success:False,costTime:500 "
                                "ms,errorClient:30004:<ByNoCacheWhenTrigger>]");
    EXPECT_EQ(lines[1].message, "Trigger Callback will be dispatched from focus compat => [adStyle:Reward,scene:home");
}

TEST_F(LTest, LinesFromManyThreadsAllArrive) {
    L::ForceShowLog();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) {
                L::D("line");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(log.MediationLines().size(), 200u);
}
