/*
 * Checks how typed ad requests turn their client's outcomes, or a timeout, into ads and failures.
 * Requests on a one-use client are tested for separate bidding and load ads, while those on a
 * persistent client listen to their unit and have to leave it when they fail. Tests call the
 * client's callbacks by hand or step the engine past the timeout, then call Drain so that queued
 * events arrive before the lists are compared. Typed suites repeat the shared rules for
 * full-screen and banner requests, taking what differs from small trait rows.
 */
#include "mediation/formats/TypedRequests.h"

#include "FormatsFixture.h"

using namespace formatstest;

namespace {

/// A persistent full-screen client that records the order of its calls.
class RecordingSingleClient final : public ISingleFullScreenClient {
public:
    std::vector<std::string> calls;
    bool ready = false;
    PluginAdPtr last;

    void OnInit(const ImmutableConf&) override {}
    void LoadAd(const std::string&, const ADSize&, ADPosition) override {}
    // Only records the call and reports no outcome; the test decides the result by calling the
    // stored listener itself.
    void LoadAd(const std::string& unitId) override { calls.push_back("Load " + unitId); }
    bool IsReady(const std::string&) override { return ready; }
    void Show(const std::string&) override {}
    void Hide(const std::string&) override {}
    void Destroy(const std::string&) override {}
    void SetExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    std::string ToString() const override { return "RecordingSingleClient"; }
    // Keeps a single listener whatever the unit, so a later registration replaces the earlier one.
    // That is enough for tests that use one unit.
    void SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override {
        calls.push_back("SetLoadCallback " + unitId);
        listener = std::move(callback);
    }
    // Drops the stored listener without comparing it with the one passed in.
    void StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback>) override {
        calls.push_back("StopLoad " + unitId);
        listener.reset();
    }
    void StartWatch(const std::string&, std::weak_ptr<IFullScreenCallback>) override {}
    void StopWatch(const std::string&, std::weak_ptr<IFullScreenCallback>) override {}
    std::shared_ptr<IAccessProtocol> GetProxyClient() override { return nullptr; }
    PluginAdPtr GetPluginAd() const override { return last; }
    std::shared_ptr<ILoadCallback> listener;
};

// Gathers what the watched requests raise. The lists are shared by all requests of a test and also
// keep the ads alive, so a test clears them before it counts a new case.
struct TypedRequestTest : FormatsTest {
    std::vector<AdPtr> loaded, bidding;
    std::vector<std::int32_t> failed;

    std::shared_ptr<AdParameter> Adp(std::int32_t platform, const std::string& id, float ecpm) {
        return Param(loadtest::Unit(platform, id, ecpm));
    }
    // A banner needs the derived parameter, which adds its position and size; the other styles use
    // the plain one.
    std::shared_ptr<RequestParameter> Req(ADStyle style) {
        if (style == ADStyle::Banner) {
            return std::make_shared<BannerRequestParameter>(style, "victory", "27246", api, ADPosition::Bottom,
                                                            ADSize::Banner);
        }
        return std::make_shared<RequestParameter>(style, "victory", "27245", api);
    }
    // Failures are kept as their codes alone. The handlers capture the fixture, so the request
    // must not raise events after it is gone.
    void Watch(BaseRequest& request) {
        request.OnAdLoadedEvent.Add([this](const AdPtr& ad) { loaded.push_back(ad); });
        request.OnAdBiddingSuccessEvent.Add([this](const AdPtr& ad) { bidding.push_back(ad); });
        request.OnAdFailToLoadEvent.Add([this](const ErrorPtr& error) { failed.push_back(error->GetCode()); });
    }
};

} // namespace

// Both cases time out with the unit ready, and they differ only in whether the client knows a
// revenue from an earlier ad. With 3.5 known, the timeout becomes a load worth 3.5 rather than the
// configured 1.0; without it, the request fails.
TEST_F(TypedRequestTest, APersistentRewardedTimeOutBecomesALoadOnlyWhenTheReadyUnitCarriesRevenue) {
    struct Case {
        const char* name;
        bool withRevenue;
    };
    for (const Case& c : {Case{"revenue 3.5", true}, Case{"no revenue", false}}) {
        SCOPED_TRACE(c.name);
        loaded.clear();
        failed.clear();
        bridges.clear(); // the last case's client and bridge are gone
        std::shared_ptr<ISingleFullScreenClient> client;
        if (c.withRevenue) {
            auto json = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
            // This ad is reported before any request exists, so only the client can remember its
            // revenue.
            json->OnAdLoaded("u1", std::string(R"({"id":"earlier","revenue":3.5})"));
            // Readiness is set on the bridge by hand, since reporting a load to the client does
            // not change the fake bridge.
            BridgeOf(*json).ready.insert("u1");
            client = json;
        } else {
            auto plain = Make<SingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
            plain->OnAdLoaded("u1", std::any());
            BridgeOf(*plain).ready.insert("u1");
            client = plain;
        }
        // Delivers the earlier ad's event before the request starts to listen, so that it cannot
        // be taken for the request's own load.
        Drain();
        auto request = SingleFullScreenRequest::Create(client, Req(ADStyle::Reward), Adp(50027, "u1", 1.0f), nullptr);
        Watch(*request);
        request->Start();
        // The limit is in milliseconds and the engine steps in seconds; the extra second puts the
        // step clearly past it.
        engine.Step(BaseRequest::MaxTimeoutMs / 1000.0 + 1);
        Drain();
        if (c.withRevenue) {
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_DOUBLE_EQ(loaded[0]->GetValue(), 3.5);
            EXPECT_NE(dynamic_cast<SingleFullScreenAd*>(loaded[0].get()), nullptr);
            EXPECT_TRUE(failed.empty());
            // The request stays a listener of its unit until the unit's next outcome.
            dynamic_cast<BaseAdClient&>(*client).OnAdLoaded("u1", std::string(R"({"id":"next","revenue":1})"));
            Drain();
            // The request has already given its one result, so the unit's next load adds no second
            // ad.
            EXPECT_EQ(loaded.size(), 1u);
        } else {
            EXPECT_TRUE(loaded.empty());
            EXPECT_EQ(failed, (std::vector<std::int32_t>{40001}));
        }
    }
}

// The handler copies the call log at the moment the failure reaches it. Finding StopLoad in that
// copy shows that the request had left its unit before anyone heard of the failure, not merely by
// the end of the test.
TEST_F(TypedRequestTest, APersistentRequestLeavesItsUnitBeforeItsFailureGoesOut) {
    auto client = std::make_shared<RecordingSingleClient>();
    auto request = SingleFullScreenRequest::Create(client, Req(ADStyle::Reward), Adp(50027, "u1", 1.0f), nullptr);
    std::vector<std::string> atFailure;
    request->OnAdFailToLoadEvent.Add([&](const ErrorPtr&) { atFailure = client->calls; });
    request->Start();
    ASSERT_TRUE(client->listener);
    // Failing through the registered listener takes the path a real outcome would take, without
    // waiting for a timeout.
    client->listener->OnLoadFailed(std::make_shared<SimpleErrorClient>(3, "no fill"));
    Drain();
    // The listener is also registered before the load begins, so an outcome that comes straight
    // away has somewhere to go.
    EXPECT_EQ(atFailure, (std::vector<std::string>{"SetLoadCallback u1", "Load u1", "StopLoad u1"}));
    EXPECT_TRUE(request->IsFinished());
}

// A bid and the load that follows are separate events and give two distinct ads. A second request
// is then left to time out, after which its client's load has to be ignored.
TEST_F(TypedRequestTest, AOneUseClientsBiddingAndLoadMakeTwoAdsAndALateLoadIsDropped) {
    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Facebook);
    auto request = OnceFullScreenRequest::Create(client, Req(ADStyle::Interstitial), Adp(50001, "u1", 2.0f), nullptr);
    Watch(*request);
    request->Start();
    EXPECT_EQ(BridgeOf(*client).Calls().back(), "Load u1");
    client->OnAdBiddingSuccess("u1", std::any());
    client->OnAdLoaded("u1", std::any());
    Drain();
    ASSERT_EQ(bidding.size(), 1u);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(bidding[0], loaded[0]);
    EXPECT_DOUBLE_EQ(loaded[0]->GetValue(), 2.0); // no revenue: the configured eCPM
    EXPECT_NE(dynamic_cast<OnceFullScreenAd*>(loaded[0].get()), nullptr);

    loaded.clear();
    auto late = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto timedOut = OnceFullScreenRequest::Create(late, Req(ADStyle::Interstitial), Adp(50002, "u2", 1.0f), nullptr);
    Watch(*timedOut);
    timedOut->Start();
    // One-use requests run on TimeoutMs, whereas the persistent ones in these tests are stepped
    // past MaxTimeoutMs.
    engine.Step(BaseRequest::TimeoutMs / 1000.0 + 1);
    Drain();
    // The timeout has already finished the request, so this load yields no ad and the single
    // failure stays its only result.
    late->OnAdLoaded("u2", std::any());
    Drain();
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(failed, (std::vector<std::int32_t>{40001}));
}

// A banner is more lenient than a persistent full-screen unit: when it is ready at the timeout it
// counts as loaded even without a known revenue, and takes the configured 0.75 as its value.
TEST_F(TypedRequestTest, BannerRequestsLoadWithTheSizeAndAReadyPersistentUnitTimesOutIntoItsConfiguredECpm) {
    auto once = Make<TimesBannerClient>(ADStyle::Banner, Core::Platform::Admob);
    auto onceRequest = OnceBannerRequest::Create(once, Req(ADStyle::Banner), Adp(50002, "b1", 1.5f), nullptr);
    Watch(*onceRequest);
    onceRequest->Start();
    EXPECT_EQ(BridgeOf(*once).Calls().back(), "LoadBanner b1");
    once->OnAdLoaded("b1", std::any());
    Drain();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(dynamic_cast<OnceBannerAd*>(loaded[0].get()), nullptr);

    loaded.clear();
    auto single = Make<SingleBannerClient>(ADStyle::Banner, Core::Platform::Applovin);
    // Being ready beforehand does not cut the request short. It still asks the bridge to load, and
    // readiness matters only when time runs out.
    BridgeOf(*single).ready.insert("b2");
    auto request = SingleBannerRequest::Create(single, Req(ADStyle::Banner), Adp(50027, "b2", 0.75f), nullptr);
    Watch(*request);
    request->Start();
    EXPECT_EQ(BridgeOf(*single).Calls().back(), "LoadBanner b2");
    engine.Step(BaseRequest::MaxTimeoutMs / 1000.0 + 1);
    Drain();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_DOUBLE_EQ(loaded[0]->GetValue(), 0.75);
    EXPECT_NE(dynamic_cast<SingleBannerAd*>(loaded[0].get()), nullptr);
    EXPECT_TRUE(failed.empty());
    single->OnAdLoaded("b2", std::any()); // the unit's next outcome releases the listener
    Drain();
    EXPECT_EQ(loaded.size(), 1u);
}

namespace {

// A row per one-use request the shared request template replaced.
template <typename Request>
struct OnceRow;
// The general template is declared but not defined, so a request type listed without a row fails
// to compile. Each row names the client and ad that belong to the request, and the entry its start
// leaves in the bridge's call log.
template <>
struct OnceRow<OnceFullScreenRequest> {
    using Client = TimesFullScreenClient;
    using Ad = OnceFullScreenAd;
    static constexpr ADStyle style = ADStyle::Interstitial;
    static constexpr const char* load = "Load u1";
};
// A banner is loaded with size and position, which the bridge logs under a name of its own.
template <>
struct OnceRow<OnceBannerRequest> {
    using Client = TimesBannerClient;
    using Ad = OnceBannerAd;
    static constexpr ADStyle style = ADStyle::Banner;
    static constexpr const char* load = "LoadBanner u1";
};

template <typename Request>
struct OnceRequests : TypedRequestTest {};
using OnceKinds = ::testing::Types<OnceFullScreenRequest, OnceBannerRequest>;
TYPED_TEST_SUITE(OnceRequests, OnceKinds);

// Runs the same sequence for both request types: start, bid, load, then a check that the ad has
// the row's type and the configured value of 1.5.
TYPED_TEST(OnceRequests, TurnTheirClientsBiddingAndLoadIntoAdsWithoutBeingKeptByIt) {
    using Row = OnceRow<TypeParam>;
    // The fixture is a base that depends on the type parameter, so its members are found only
    // through this, and its member template needs the template keyword as well.
    auto client = this->template Make<typename Row::Client>(Row::style, Core::Platform::Admob);
    auto request = TypeParam::Create(client, this->Req(Row::style), this->Adp(50002, "u1", 1.5f), nullptr);
    this->Watch(*request);
    request->Start();
    EXPECT_EQ(this->BridgeOf(*client).Calls().back(), Row::load);
    client->OnAdBiddingSuccess("u1", std::any());
    client->OnAdLoaded("u1", std::any());
    this->Drain();
    ASSERT_EQ(this->bidding.size(), 1u);
    ASSERT_EQ(this->loaded.size(), 1u);
    EXPECT_NE(dynamic_cast<typename Row::Ad*>(this->loaded[0].get()), nullptr);
    EXPECT_DOUBLE_EQ(this->loaded[0]->GetValue(), 1.5);

    // This request is created on a client that outlives it and is never started. If creating it
    // had left a strong reference in the client, dropping the local pointer would not free it.
    auto unstarted = TypeParam::Create(client, this->Req(Row::style), this->Adp(50002, "u2", 1.0f), nullptr);
    std::weak_ptr<TypeParam> weak = unstarted;
    unstarted.reset();
    EXPECT_TRUE(weak.expired()) << "the client's handlers hold the request weakly";
}

// A row per persistent-client request the shared request template replaced.
template <typename Request>
struct SingleRequestRow;
// These rows name no ad type, because the test that uses them follows only listening and failure.
template <>
struct SingleRequestRow<SingleFullScreenRequest> {
    using Client = SingleFullScreenClient;
    static constexpr ADStyle style = ADStyle::Reward;
    static constexpr const char* load = "Load u1";
};
template <>
struct SingleRequestRow<SingleBannerRequest> {
    using Client = SingleBannerClient;
    static constexpr ADStyle style = ADStyle::Banner;
    static constexpr const char* load = "LoadBanner u1";
};

template <typename Request>
struct SingleRequests : TypedRequestTest {};
using SingleRequestKinds = ::testing::Types<SingleFullScreenRequest, SingleBannerRequest>;
TYPED_TEST_SUITE(SingleRequests, SingleRequestKinds);

// A persistent client holds its requests strongly while they wait, unlike the one-use clients
// above, so a request that failed without leaving would be kept alive by the client. The reference
// count shows both states: above 1 while listening, exactly 1 after the failure.
TYPED_TEST(SingleRequests, ListenToTheirUnitAndLeaveItWhenTheyFail) {
    using Row = SingleRequestRow<TypeParam>;
    auto client = this->template Make<typename Row::Client>(Row::style, Core::Platform::Applovin);
    auto request = TypeParam::Create(client, this->Req(Row::style), this->Adp(50027, "u1", 1.0f), nullptr);
    this->Watch(*request);
    request->Start();
    this->Drain();
    EXPECT_EQ(this->BridgeOf(*client).Calls().back(), Row::load);
    EXPECT_GT(request.use_count(), 1) << "the client holds its unit's listener";
    this->engine.Step(BaseRequest::MaxTimeoutMs / 1000.0 + 1); // not ready: a failure
    this->Drain();
    EXPECT_EQ(this->failed, (std::vector<std::int32_t>{40001}));
    EXPECT_EQ(request.use_count(), 1) << "a failed request left its unit";
    // A further failure of the unit finds no listener, so the count stays at one.
    client->OnAdFailedToLoad("u1", std::string("{}"));
    this->Drain();
    EXPECT_EQ(this->failed.size(), 1u);
}

} // namespace

namespace {

// A row per one-use ad the shared ad template replaced: every call and subscription is its client's.
template <typename Request>
struct OnceAds : TypedRequestTest {};
// Uses the same request types and rows as the request suite, so a new one-use kind added there is
// covered here too.
TYPED_TEST_SUITE(OnceAds, OnceKinds);

// The ad is built directly from a request that was never started, so what it does here depends on
// its client and unit alone and not on a finished load.
TYPED_TEST(OnceAds, ForwardEveryCallAndSubscriptionToTheirClient) {
    using Row = OnceRow<TypeParam>;
    auto client = this->template Make<typename Row::Client>(Row::style, Core::Platform::Admob);
    auto request = TypeParam::Create(client, this->Req(Row::style), this->Adp(50002, "u1", 1.5f), nullptr);
    typename Row::Ad ad(request, client, 2.5);
    EXPECT_EQ(&ad.Client(), client.get());
    EXPECT_FALSE(ad.IsReady());
    // The same ad changes its answer once the bridge has the unit, which shows that it asks each
    // time and keeps no readiness of its own.
    this->BridgeOf(*client).ready.insert("u1");
    EXPECT_TRUE(ad.IsReady());
    int impressions = 0;
    int clicks = 0;
    int paidEvents = 0;
    ad.OnAdImpressionEvent().Add([&] { ++impressions; });
    ad.OnAdClickedEvent().Add([&] { ++clicks; });
    ad.OnAdPaidEvent().Add([&](const AdValue&, const ExtraParamsPtr&) { ++paidEvents; });
    // The events are raised on the client, not on the ad. Each counter reaching 1 shows that the
    // ad's subscription was passed on, and Drain is needed before the handlers have run.
    client->OnAdImpression("u1");
    client->OnAdClicked("u1");
    client->OnAdPaid("u1", 4, "USD", {});
    this->Drain();
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(paidEvents, 1);
    ad.Dispose();
    // Disposing of the ad destroys its unit at the bridge, and it is the last call the bridge
    // sees.
    EXPECT_EQ(this->BridgeOf(*client).Calls().back(), "Destroy u1");
}

} // namespace
