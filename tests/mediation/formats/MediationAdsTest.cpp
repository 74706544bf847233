/*
 * Checks the ad objects that join one request to one client: expiry, show bookkeeping, dispatch
 * source, plug-in ad data, valuation and bidding notices. A test makes a client, builds an ad over
 * a request, calls the ad, and compares the lines recorded by the client's bridge or the values
 * raised by the ad's events. In the other direction the test calls the client's paid callback and
 * sees which ads and hooks hear of it. Time is moved by advancing the manual wall clock, which is
 * what makes exact time checks possible.
 */
#include "FormatsFixture.h"
#include "mediation/engine/core/MediationSwitches.h"

namespace formatstest {
namespace {

using AdObjects = FormatsTest;

TEST_F(AdObjects, ValidUpTo1799999MillisecondsAndInvalidFrom1800000) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto ad = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "u1"), client, 1.5);
    // The limit is 30 minutes: 1799999 + 1 = 1800000 ms. The limit itself already counts as
    // expired, so the comparison must include it.
    engine.ManualWall()->Advance(1799999);
    // Invalidate is a question here: true means the ad has expired. Its value can still be read
    // afterwards.
    EXPECT_FALSE(ad->Invalidate());
    engine.ManualWall()->Advance(1);
    EXPECT_TRUE(ad->Invalidate());
    EXPECT_EQ(ad->GetValue(), 1.5);
}

TEST_F(AdObjects, FirstShowRecordsItsTimeAndRaisesOnceLaterShowsKeepTheLatestScene) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto ad = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "u1"), client, 1);
    int raised = 0;
    ad->OnCallShowMethodEvent().Add([&] { ++raised; });
    EXPECT_EQ(ad->GetCallShowTime(), 0);
    engine.ManualWall()->Advance(500);
    // Read before the show; the manual clock stands still in between, so the recorded time must
    // match it exactly.
    const auto first = engine.Wall().UtcNowMs();
    ad->Show("victory");
    engine.ManualWall()->Advance(500);
    // This show, 500 ms later, replaces the scene and still reaches the bridge. It neither moves
    // the recorded time nor raises the event again.
    ad->Show("pause");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ad->GetCallShowTime(), first);
    EXPECT_EQ(ad->GetImpressionScene(), "pause");
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 1", "Show u1", "Show u1"}));
}

TEST_F(AdObjects, BannerShowsReportEveryShowAndTheFirstOnce) {
    int first = 0;
    int every = 0;
    FormatHooks::Get().CallShowBanner = [&](const IMediationAd&) { ++first; };
    FormatHooks::Get().CallShowBannerEveryTime = [&](const IMediationAd&) { ++every; };
    auto client = Make<TimesBannerClient>(ADStyle::Banner, Core::Platform::Applovin);
    auto ad = std::make_shared<OnceBannerAd>(RequestFor(50027, "b1", 1, ADStyle::Banner), client, 1);
    ad->Show("s");
    ad->Show("s");
    ad->Hide();
    // Two shows count once for the first-show hook and twice for the every-show hook, and hiding
    // counts for neither.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(every, 2);
    // A MAX banner passes no show extras.
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 0", "Show b1", "Show b1", "Hide b1"}));
}

TEST_F(AdObjects, MaxFullScreenShowPassesSceneAndCustomDataFirst) {
    // The custom data comes from a hook as an optional text, so a request may also have none.
    FormatHooks::Get().GetMaxCustomData = [](const RequestParameter&) {
        return std::optional<std::string>(R"({"current_lid":"12"})");
    };
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    ad->Show("shop");
    // The whole list is compared because order counts: both extras have to reach the bridge before
    // the show they describe.
    EXPECT_EQ(BridgeOf(*client).Calls(),
              (std::vector<std::string>{"OnInit 2", "Extra m1 max_show_scene=shop",
                                        R"(Extra m1 max_custom_data={"current_lid":"12"})", "Show m1"}));
}

TEST_F(AdObjects, DispatchSourceRaisesOnlyOnAChangeToResult) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto ad = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "u1"), client, 1);
    std::vector<std::pair<DispatchSource, DispatchSource>> changes;
    // The handler receives the old value first and the new one second.
    ad->OnDispatchSourceChanged().Add([&](DispatchSource o, DispatchSource n) { changes.emplace_back(o, n); });
    ad->SetDispatchSource(DispatchSource::Result);
    // Setting Result again is no change, and going back to Unknown is stored without being raised.
    // Of three writes only the first is therefore reported.
    ad->SetDispatchSource(DispatchSource::Result);
    ad->SetDispatchSource(DispatchSource::Unknown);
    EXPECT_EQ(ad->DispatchSource(), DispatchSource::Unknown);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(DispatchSource::Unknown, DispatchSource::Result));
}

TEST_F(AdObjects, SingleMaxAdsOfOneUnitShareTheirPluginAdsDispatchSource) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto plugin = std::make_shared<RevenuePluginAd>(2.0);
    auto a = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    auto b = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    // Both ads hold the same plug-in ad object, and that object carries the dispatch source for
    // single MAX ads. A write through one ad is therefore seen through the other.
    a->AttachPluginAd(plugin);
    b->AttachPluginAd(plugin);
    int raisedOnB = 0;
    b->OnDispatchSourceChanged().Add([&](DispatchSource, DispatchSource) { ++raisedOnB; });
    a->SetDispatchSource(DispatchSource::Result);
    EXPECT_EQ(b->DispatchSource(), DispatchSource::Result);
    b->SetDispatchSource(DispatchSource::Result);  // already Result: nothing raised
    // Unlike a once-only ad, which goes back to Unknown when told, the shared source keeps Result;
    // otherwise one ad could undo what another had marked.
    b->SetDispatchSource(DispatchSource::Unknown); // ignored
    EXPECT_EQ(a->DispatchSource(), DispatchSource::Result);
    // The write through `a` raises nothing on `b`, even though the value `b` reads has changed.
    EXPECT_EQ(raisedOnB, 0);

    auto admobClient = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Admob);
    // The same ad class with the same plug-in ad, but on AdMob, so only the platform can cause the
    // refusal.
    auto admob = std::make_shared<SingleFullScreenAd>(RequestFor(50002, "a1", 1, ADStyle::Reward), admobClient, 1);
    admob->AttachPluginAd(plugin);
    try {
        admob->SetDispatchSource(DispatchSource::Result);
        // Reached only when nothing was thrown. FAIL leaves the test at once.
        FAIL() << "a non-MAX write must be refused";
    } catch (const NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Need to be compatible with other platforms.");
    }
}

TEST_F(AdObjects, ValueIsRevenueThenMonitoredThenConfiguredEcpm) {
    // The numbers 2.5, 4 and 7 are exact in float as well as in double, so the comparisons need no
    // tolerance.
    auto unit = loadtest::Unit(50002, "u1", 2.5f);
    unit.extra_data.returnECpm = 4.0f;
    AdParameter param(nullptr, "u1", unit);
    // There is no revenue and monitoring is not on yet, so the configured 2.5 is used although a
    // monitored 4.0 is present.
    EXPECT_EQ(AdValueTransformer::Transform(EmptyPluginAd::Instance(), param), 2.5);
    EXPECT_EQ(AdValueTransformer::Transform(std::make_shared<RevenuePluginAd>(7.0), param), 7.0);
    FormatServices& services = FormatServices::Get();
    services.Clear();
    services.IsMonitorAdOn = [] { return true; };
    // With monitoring on, the same empty plug-in ad is valued at the monitored 4.0 and not at the
    // configured 2.5.
    EXPECT_EQ(AdValueTransformer::Transform(EmptyPluginAd::Instance(), param), 4.0);
}

TEST_F(AdObjects, APluginAdIsReadFromTheNetworksJsonOrRefusedWhole) {
    // Missing keys leave their fields empty and the revenue 0.
    std::shared_ptr<PluginAd> missing = PluginAd::FromJson(R"({"id":"u7","network_name":"Nine"})");
    // The network fields belong to the derived class. `missing` keeps ownership, so this pointer
    // is valid as long as it is.
    auto* read = dynamic_cast<RevenuePluginAd*>(missing.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetId(), "u7");
    EXPECT_EQ(read->GetNetworkName(), "Nine");
    EXPECT_EQ(read->GetNetworkId(), "");
    EXPECT_EQ(read->GetNetworkPlacement(), "");
    EXPECT_EQ(read->StoredRevenue(), 0);
    EXPECT_FALSE(missing->Used());

    // A field too large for the reader refuses the whole text: a text beyond the 64 KiB cap, a
    // number beyond a double.
    const std::string cases[] = {
        R"({"id":"u7","network_name":")" + std::string(MaxNetworkJsonBytes, 'n') + R"("})",
        R"({"id":"u7","revenue":1e400})",
    };
    // In the first text the name alone fills the cap, so the keys and quotes around it push the
    // text over. The second is short, but 1e400 exceeds the largest double, about 1.8e308.
    for (const std::string& text : cases) {
        // Only the first 30 characters go into the trace, which keeps a failure from printing 64
        // KiB.
        SCOPED_TRACE(text.substr(0, 30));
        EXPECT_EQ(PluginAd::FromJson(text), nullptr);
    }
    // Just under the cap is read.
    const std::string longName(MaxNetworkJsonBytes - 64, 'n');
    // The name is 64 bytes short of the cap and the JSON around it takes 19, so the whole text
    // stays 45 bytes below the limit.
    auto big =
        std::dynamic_pointer_cast<RevenuePluginAd>(PluginAd::FromJson(R"({"network_name":")" + longName + R"("})"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetNetworkName(), longName);
}

TEST_F(AdObjects, PluginAdJsonIsReadStrictlyAndNeverCrashes) {
    // The unknown key "extra" is skipped with its array and does not spoil the fields around it.
    auto good = RevenuePluginAd::FromJson(
        R"({"id":"x1","revenue":0.25,"network_id":"7","network_name":"N","network_placement":"p","extra":[1]})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->GetId(), "x1");
    EXPECT_EQ(good->GetRevenue(), 0.25);
    EXPECT_EQ(good->GetNetworkPlacement(), "p");
    EXPECT_EQ(good->ToString(), "id: x1, revenue: 0.25");

    // A known key of the wrong type is treated as a missing one: the field stays empty or 0 and
    // the rest of the ad is still read.
    auto wrongTypes = RevenuePluginAd::FromJson(R"({"id":5,"revenue":"lots","network_name":null})");
    ASSERT_TRUE(wrongTypes);
    EXPECT_EQ(wrongTypes->GetId(), "");
    EXPECT_EQ(wrongTypes->GetRevenue(), 0);

    // These are refused whole: an unfinished object, an array, a bare string, an empty text, and a
    // text whose 70000-character id exceeds the 65536-byte cap.
    for (std::string bad : {std::string("{"), std::string("[1,2]"), std::string("\"text\""), std::string(),
                            "{\"id\":\"" + std::string(70000, 'a') + "\"}"}) {
        EXPECT_FALSE(RevenuePluginAd::FromJson(bad)) << bad.substr(0, 20);
    }
    // The constructor has no null to return, so it throws. Text that does not parse gives
    // runtime_error, and a value of a type it cannot read gives invalid_argument.
    EXPECT_THROW(RevenuePluginAd(std::any(std::string("not json"))), std::runtime_error);
    EXPECT_THROW(RevenuePluginAd(std::any(42)), std::invalid_argument);
    // A shared pointer to another plug-in ad is accepted too, and its fields are copied. The
    // braces matter: with round brackets this line would declare a function.
    RevenuePluginAd copied{std::any(good)};
    EXPECT_EQ(copied.GetNetworkId(), "7");
}

TEST_F(AdObjects, TestModeRevenueIsOneDrawnWholeNumberPerPluginAd) {
    MediationSwitches::SetTestModeForTests(true);
    RevenuePluginAd ad(0.001);
    const double drawn = ad.GetRevenue();
    // In test mode the stored 0.001 is hidden behind a whole number from 1 to 99.
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 99);
    EXPECT_EQ(drawn, std::floor(drawn));
    // A fresh draw on each call could hardly give the same number five more times, so equality
    // shows that the draw is kept.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ad.GetRevenue(), drawn);
    }
    // This hook overrides test mode, which is still on, and the stored 0.5 comes through again.
    FormatHooks::Get().UsePrefabAd = [] { return true; };
    EXPECT_EQ(RevenuePluginAd(0.5).GetRevenue(), 0.5);
}

TEST_F(AdObjects, BiddingNoticesActOnlyForTheBiddingNetwork) {
    auto admobClient = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto admob = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "a1"), admobClient, 1);
    // For AdMob neither the notice nor the question reaches the bridge, so "OnInit 1" stays its
    // only line.
    admob->NotifyWin();
    EXPECT_FALSE(admob->IsInterceptAdCreativeRequest());
    EXPECT_EQ(BridgeOf(*admobClient).Calls(), (std::vector<std::string>{"OnInit 1"}));

    auto fbClient = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Facebook);
    auto fb = std::make_shared<OnceFullScreenAd>(RequestFor(50001, "f1"), fbClient, 1);
    std::vector<RequestFacebookCreativeReason> reasons;
    fb->OnBiddingCreativeRequestEvent().Add([&](RequestFacebookCreativeReason r) { reasons.push_back(r); });
    // Set so that the true answer below can only have come from the bridge.
    BridgeOf(*fbClient).intercept = true;
    fb->NotifyWin();
    EXPECT_TRUE(fb->IsInterceptAdCreativeRequest());
    fb->NotifyLoadAdCreative(RequestFacebookCreativeReason::AfterWaiting);
    // Refusing the creative reaches the bridge but raises no request event, so `reasons` keeps its
    // single entry.
    fb->NotifyNotLoadAdCreative();
    EXPECT_EQ(BridgeOf(*fbClient).Calls(),
              (std::vector<std::string>{"OnInit 1", "Win", "Intercept? f1", "LoadCreative f1", "NotLoadCreative f1"}));
    EXPECT_EQ(reasons, (std::vector<RequestFacebookCreativeReason>{RequestFacebookCreativeReason::AfterWaiting}));

    // A bidding ad whose client has no bridge yet cannot reach a notifier.
    auto bare = std::make_shared<TimesFullScreenClient>();
    auto orphan = std::make_shared<OnceFullScreenAd>(RequestFor(50001, "f2"), bare, 1);
    try {
        orphan->NotifyWin();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("must be Implement the interface of IAdNotifier!"), std::string::npos);
    }
}

TEST_F(AdObjects, MaxRevenuePluginAdGivesItsNetworkFacts) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    ad->AttachPluginAd(
        RevenuePluginAd::FromJson(R"({"network_id":"9","network_name":"Nine","network_placement":"p9"})"));
    // For MAX the facts about the network that filled the ad are taken from the attached plug-in
    // ad.
    EXPECT_EQ(ad->ExtraData().NetworkName(), "Nine");
    EXPECT_EQ(ad->ExtraData().NetworkPlacement(), "p9");

    auto other = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto admob = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "a1"), other, 1);
    admob->AttachPluginAd(RevenuePluginAd::FromJson(R"({"network_name":"Nine"})"));
    // The plug-in ad holds a name here as well, but AdMob ads do not pass it on, so the optional
    // stays empty.
    EXPECT_FALSE(admob->ExtraData().NetworkName());
}

TEST_F(AdObjects, StyleNames) {
    EXPECT_EQ(ADStyleName::StyleName(ADStyle::Banner), "banner");
    EXPECT_EQ(ADStyleName::StyleName(ADStyle::Interstitial), "interstitial");
    EXPECT_EQ(ADStyleName::StyleName(ADStyle::Reward), "reward");
    // An unknown style gives an empty name and does not throw.
    EXPECT_EQ(ADStyleName::StyleName(static_cast<ADStyle>(3)), "");
}

TEST_F(AdObjects, SingleAdWatchesItsUnitOnceFromItsFirstShowUntilDisposed) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    std::vector<std::int64_t> got;
    ad->OnAdPaidEvent().Add([&](const AdValue& v, const ExtraParamsPtr&) { got.push_back(v.Value); });
    ad->Show("a");
    ad->Show("b"); // no second registration
    // Sent after two shows. A second registration would deliver the 10 twice.
    client->OnAdPaid("m1", 10, "USD", {});
    ad->Dispose();
    // The disposed ad hears nothing more, but the client still raises its revenue event, so `paid`
    // reaches two.
    client->OnAdPaid("m1", 20, "USD", {});
    EXPECT_EQ(got, (std::vector<std::int64_t>{10}));
    EXPECT_EQ(paid.size(), 2u); // the revenue event is raised whether or not the unit is watched
}

TEST_F(AdObjects, SingleBannerPaidWhileNeverWatchedRaisesNoRevenue) {
    auto client = Make<SingleBannerClient>(ADStyle::Banner, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleBannerAd>(RequestFor(50027, "b1", 1, ADStyle::Banner), client, 1);
    int ads = 0;
    ad->OnAdPaidEvent().Add([&](const AdValue&, const ExtraParamsPtr&) { ++ads; });
    // No banner of this unit was shown yet, so even the revenue event is held back. The
    // full-screen client has no such condition.
    client->OnAdPaid("b1", 10, "USD", {});
    EXPECT_TRUE(paid.empty());
    ad->Show("s");
    client->OnAdPaid("b1", 10, "USD", {});
    ad->Dispose();
    client->OnAdPaid("b1", 10, "USD", {});
    // Of the three payments only the one between Show and Dispose reaches the ad. The revenue
    // event is raised for that one and for the one after Dispose, which makes two.
    EXPECT_EQ(ads, 1);
    EXPECT_EQ(paid.size(), 2u); // the unit stays watched for its revenue after the last watcher left
    ad->Destroy();
    // Destroying this ad after Dispose leaves no "Destroy b1" line, so the bridge's unit is
    // untouched.
    EXPECT_EQ(BridgeOf(*client).Calls(), (std::vector<std::string>{"OnInit 0", "Show b1"}));
}

} // namespace
} // namespace formatstest

namespace formatstest {
namespace {

TEST_F(FormatsTest, ExtraLocalParamsTravelWithTheShownAdsLoad) {
    ExtraLocalParams::AttachAd(nullptr, ExtraLocalParams::Create()); // no ad: nothing
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto ad = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "u1"), client, 1);
    EXPECT_FALSE(ad->ReqParam()->ExtraLocalParams);
    // The parameters are stored in the ad's own request parameter, which is where the checks below
    // read them.
    ExtraLocalParams::AttachAd(ad, ExtraLocalParams::Create()->CurrentLid("rid_12"));
    ASSERT_TRUE(ad->ReqParam()->ExtraLocalParams);
    EXPECT_EQ(ad->ReqParam()->ExtraLocalParams->GetCurrentLid(), "rid_12");
    // The default leaves the background check in force; a caller has to ask for it to be skipped.
    EXPECT_FALSE(TriggerParams{}.ignoreBackgroundTriggerCheck);
}

} // namespace
} // namespace formatstest
