// The funnel events: golden parameter lists of request, fill, failure, trigger and paid, the event
// names, the error text, the tracking of a shown ad, the bidding-value events and the ad log lines.
#include "mediation/formats/MediationAnalytics.h"

#include "FormatsFixture.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/requests/GroupRequests.h"
#include "mediation/formats/Install.h"
#include "mediation/formats/PluginManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace formatstest {
namespace {

/// The request API under the decorator: keeps the session callback for the test to answer.
class CapturingApi final : public IMediationApi {
public:
    // Each load overwrites `last`, so a test must answer a load before starting the next one if it
    // needs both answers. Nothing is answered until the test calls it.
    void LoadBanner(std::shared_ptr<BannerRequestParameter>, SessionCallback callback) override {
        last = std::move(callback);
    }
    std::shared_ptr<IAdPopper> LoadInterstitial(std::shared_ptr<RequestParameter>, FullScreenAdCallback,
                                                SessionCallback callback) override {
        last = std::move(callback);
        return EmptyAdPopper::Instance();
    }
    std::shared_ptr<IAdPopper> LoadReward(std::shared_ptr<RequestParameter>, FullScreenAdCallback,
                                          SessionCallback callback) override {
        last = std::move(callback);
        return EmptyAdPopper::Instance();
    }
    SessionCallback last;
};

struct MediationAnalyticsTest : FormatsTest {
    std::vector<std::pair<std::string, std::vector<Kelvra::EventParameter>>> events;

    MediationAnalyticsTest() {
        FormatServices& services = FormatServices::Get();
        services.WithoutAndroidHalf = [] { return true; };
        // Takes the place of the real sender, so every event stays in the order sent, with its
        // parameters in their order.
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            events.emplace_back(std::move(name), std::move(parameters));
        };
    }

    // Parameter order is kept, so comparing with a list checks the order as well as the keys. An
    // index past the last event makes at() throw.
    std::vector<std::string> Keys(std::size_t index) const {
        std::vector<std::string> keys;
        for (const auto& parameter : events.at(index).second) {
            keys.push_back(parameter.Key);
        }
        return keys;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : events) {
            names.push_back(name);
        }
        return names;
    }
    std::string Value(std::size_t index, const std::string& key) const {
        for (const auto& parameter : events.at(index).second) {
            if (parameter.Key == key) {
                // The parameter's text begins with the key and one separator, so cutting
                // key.size() + 1 characters leaves the value. For "cache" that is 6 characters.
                return parameter.ToString().substr(key.size() + 1);
            }
        }
        // A marker of its own, so that a missing key is not mistaken for an empty value.
        return "<absent>";
    }
};

TEST_F(MediationAnalyticsTest, EventNamesKeepTheirShortenedDisplayFailure) {
    // The reward name loses its last letter, while the longer interstitial name below stays whole.
    // The shortening is thus a special case and no length limit, and both spellings have to be
    // kept.
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(ADStyle::Reward, "display_failed"), "reward_ad_display_faile");
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(ADStyle::Interstitial, "display_failed"),
              "interstitial_ad_display_failed");
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(ADStyle::Banner, "show"), "banner_ad_show");
    EXPECT_THROW(AnalyticsEventHandler::GenerateEventName(static_cast<ADStyle>(7), "show"), std::invalid_argument);

    // Code, underscore and message are joined and cut at 100 characters: 2 + 98 fits exactly, and
    // 2 + 99 loses the last one.
    const SimpleErrorClient hundred(1, std::string(98, 'x'));
    const SimpleErrorClient longer(1, std::string(99, 'x'));
    EXPECT_EQ(AnalyticsEventHandler::ConcatErrorMessage(&hundred).size(), 100u);
    EXPECT_EQ(AnalyticsEventHandler::ConcatErrorMessage(&longer), "1_" + std::string(98, 'x'));
}

TEST_F(MediationAnalyticsTest, DecoratedLoadsReportRequestThenFillOrFailure) {
    CapturingApi origin;
    MediationAnalyticApi decorated(origin);
    int callerSaw = 0;
    auto request = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
    decorated.LoadInterstitial(request, nullptr, [&](const SessionResult&) { ++callerSaw; });
    // The request is reported as the load is called, before any answer exists.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "interstitial_ad_request");
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"request_scene", "cache", "request_key", "placement_id", "load_method",
                                                 "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(0, "request_scene"), "cache"); // not asked for by the user
    EXPECT_EQ(Value(0, "cache"), "0_0");
    EXPECT_EQ(Value(0, "load_method"), "1024");
    EXPECT_EQ(Value(0, "sdk_vcode"), "2141");

    // The clock moves between the load and its answer, and these 250 ms must come back as
    // request_time in the failure event.
    engine.ManualWall()->Advance(250);
    // The test answers the decorator's own callback. The decorator reports the result and still
    // passes it on, which `callerSaw` counts.
    origin.last(SessionResult::WithFailed(30000, request));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, "interstitial_ad_failed");
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"request_scene", "request_time", "error_massage", "request_key",
                                                 "placement_id", "load_method", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(1, "request_time"), "250");
    EXPECT_EQ(callerSaw, 1);

    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto ad = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "u1"), client, 1.5);
    // No session callback is given: the decorator must report the fill without calling a null
    // function.
    decorated.LoadInterstitial(ad->ReqParam(), nullptr, nullptr);
    origin.last(SessionResult::WithSuccess(ad, ad->ReqParam()));
    ASSERT_EQ(events.size(), 4u);
    // Index 2 is the request event of this second load, so the fill is the fourth event.
    EXPECT_EQ(events[3].first, "interstitial_ad_fill");
    // A fill names the unit that filled, with its platform and step, where a failure carries the
    // error text.
    EXPECT_EQ(Keys(3),
              (std::vector<std::string>{"request_scene", "request_time", "request_key", "placement_id", "load_method",
                                        "unit_id", "platform", "step", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(3, "unit_id"), "u1");
    EXPECT_EQ(Value(3, "platform"), "50002");
}

TEST_F(MediationAnalyticsTest, TriggersReportTheCacheAndTheTimesBeforeAndTrackTheAd) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    auto level = ExtraLocalParams::Create()->CurrentLid("12");
    // The ad supplies the unit fields and the local parameters supply current_lid. This call also
    // starts the tracking that the show, payment and close below depend on.
    MediationAnalyticApi::CallFullScreenTriggerEvent("1_0", false, ADStyle::Reward, "shop", "27247", ad, level);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "reward_ad_trigger");
    // The first trigger of a run carries no earlier times.
    EXPECT_EQ(Keys(0),
              (std::vector<std::string>{"cache", "requesting", "impression_scene", "request_key", "placement_id",
                                        "ad_storage_time", "current_lid", "unit_id", "platform", "step", "load_method",
                                        "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(0, "requesting"), "false");
    // The placement passed to the trigger is reported, not the "27245" stored in the ad's request.
    EXPECT_EQ(Value(0, "placement_id"), "27247");

    // Records a request time, so the next trigger has a last_req_time to report. Its
    // last_trigger_time comes from the trigger above.
    MediationAnalyticApi::CallLoadAdEventSingle(ADStyle::Reward);
    // With neither an ad nor local parameters, the unit fields, the request key, the storage time
    // and current_lid are left out entirely instead of being sent empty.
    MediationAnalyticApi::CallFullScreenTriggerEvent("0_0", true, ADStyle::Reward, "shop", "27247", nullptr, nullptr);
    EXPECT_EQ(Keys(1),
              (std::vector<std::string>{"cache", "requesting", "impression_scene", "placement_id", "last_req_time",
                                        "last_trigger_time", "app_id", "sdk_vcode", "sdk_vname"}));

    // The tracked ad reports its show once, then its paid impression and its close with the reward.
    events.clear();
    ad->Show("shop");
    // A repeated show must not add a second show event.
    ad->Show("shop");
    AdValue value;
    value.Value = 2500;
    value.CurrencyCode = "USD";
    // The network's id and name in the paid event are taken out of this JSON text.
    ad->OnAdPaid(value, std::make_shared<ExtraParams>(R"({"network_id":"-1","network_name":"AdMob"})"));
    // The reward sends no event of its own. It has to come before the close, whose event then says
    // that it was earned.
    ad->OnUserEarnedReward(Reward::Create());
    ad->OnAdClosed();
    std::vector<std::string> names;
    for (const auto& [name, parameters] : events) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"reward_ad_show", "reward_ad_paid", "reward_ad_over"}));
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"impression_scene", "revenue", "currency", "network_id",
                                                 "network_name", "request_key", "placement_id", "load_method",
                                                 "unit_id", "platform", "step", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(1, "revenue"), "2500");
    EXPECT_EQ(Value(1, "network_id"), "-1");
    // The spelling of truth values differs between events: "True" here, "false" for requesting and
    // "TRUE" for the consent refusal. Each is compared exactly.
    EXPECT_EQ(Value(2, "rewarded"), "True");
}

TEST_F(MediationAnalyticsTest, ATriggerRefusedForConsentSaysOnlyThat) {
    MediationAnalyticApi::TriggerFullscreenWhenUmpNotAllowed(ADStyle::Interstitial);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "interstitial_ad_trigger");
    // Even the app and SDK fields that the other triggers end with are missing here.
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"UMP_not_allowed"}));
    EXPECT_EQ(Value(0, "UMP_not_allowed"), "TRUE");
    // Only the full-screen styles have such an event, so a banner is refused with an exception.
    EXPECT_THROW(MediationAnalyticApi::TriggerFullscreenWhenUmpNotAllowed(ADStyle::Banner), std::out_of_range);
}

/// A group that asked for the given units.
class AskedGroup final : public IGroupRequest {
public:
    explicit AskedGroup(std::vector<AdParameterPtr> units) : m_units(std::move(units)) {}
    int Count() const override { return static_cast<int>(m_units.size()); }
    const std::vector<AdParameterPtr>& GetRequests() const override { return m_units; }
    // Starting and stopping do nothing and the group is finished from the outset, because only its
    // list of units matters to these tests.
    void Start() override {}
    void Stop() override {}
    bool IsFinished() const override { return true; }

private:
    std::vector<AdParameterPtr> m_units;
};

/// Interstitial loads of placement "27245" under a value-tiered controller: AdMob units valued 3, 2 and
/// 1 around a Facebook-bidding unit configured at 1.2, and a MAX unit that is never a neighbour.
struct BiddingValueTest : MediationAnalyticsTest {
    // These tests need controllers of their own, so they load session data into a separate API
    // object instead of the fixture's `api`.
    MediationApiImpl tiered{nullptr};

    // Must be called before AdOf, which copies nothing from here itself but reads the controller
    // through a new request parameter. The concurrent value shows up in the events as load_method,
    // and the configuration id adds the conf_id key.
    void Configure(std::int32_t concurrent, const std::string& adxSwitch) {
        MediationController controller;
        controller.app_placement_id = "27245";
        controller.concurrent = concurrent;
        controller.conf_id = "cf";
        // Around "fb" at 1.2 the nearest AdMob values are 2.0 above and 1.0 below. The MAX unit at
        // 1.6 would be nearer than 2.0, so it shows whether MAX units are really passed over.
        controller.ad = {loadtest::Unit(50002, "top", 3.0f), loadtest::Unit(50002, "hi", 2.0f),
                         loadtest::Unit(50001, "fb", 1.2f), loadtest::Unit(50002, "lo", 1.0f),
                         loadtest::Unit(50027, "max", 1.6f)};
        AdsGlobalConfig global;
        global.adx_switch = adxSwitch;
        tiered.SetSessionData(std::vector<MediationController>{controller}, global);
    }
    /// The ad of unit `unitId` with bid `value`; its group asked for `asked` (none: no group).
    std::shared_ptr<OnceFullScreenAd> AdOf(const std::string& unitId, double value,
                                           const std::vector<std::string>* asked = nullptr) {
        // The placement equals the app_placement_id set in Configure, through which the request
        // finds its controller.
        auto reqParam = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", tiered);
        // Stays null if the id is not among the configured units. It is dereferenced at the end,
        // so callers must name one of those five.
        std::shared_ptr<AdParameter> own;
        std::vector<AdParameterPtr> units;
        for (const auto& unit : reqParam->Controller.ad) {
            if (unit.placement_id == unitId) {
                own = Param(unit);
            }
            // A null list and an empty one differ: null means no group at all, while empty means a
            // group that asked for nothing.
            if (asked != nullptr && std::find(asked->begin(), asked->end(), unit.placement_id) != asked->end()) {
                units.push_back(Param(unit));
            }
        }
        auto request = std::make_shared<loadtest::ScriptedRequest>(nullptr, reqParam, own, nullptr);
        if (asked != nullptr) {
            groups.push_back(std::make_unique<AskedGroup>(units));
            request->AttachGroupRequest(groups.back().get());
            groups.pop_back(); // the group's end does not take its units from the ad's report
        }
        // The value passed on is the ad's own bid, which may differ from the unit's configured
        // eCPM.
        return std::make_shared<OnceFullScreenAd>(
            request, Make<TimesFullScreenClient>(ADStyle::Interstitial, own->Platform()), value);
    }
    std::vector<std::unique_ptr<AskedGroup>> groups;
};

TEST_F(MediationAnalyticsTest, FacebookBidEstimateFromTheNeighbours) {
    // A value of -1 stands for a missing neighbour. An eCPM is a price for 1000 impressions, so
    // one impression at 1.2 is worth 0.0012, or 1200 micros. In the same way the first case gives
    // 2.75 x 0.5 = 1.375, or 1375 micros.
    const struct {
        double higher, lower, ecpm;
        std::int64_t micros;
    } cases[] = {
        {2.0, 1.0, 1.2, 1375}, // (0.75 x 1.0 + 2.0) x 0.5
        {2.0, -1, 1.2, 1000},  // the highest-valued unit below only an upper neighbour
        {-1, 1.0, 1.2, 2125},  // the top unit above only a lower neighbour
        {-1, -1, 1.2, 1200},   // no neighbours: the configured eCPM
        {0, 1.0, 1.2, 1200},   // a neighbour valued 0 counts as none
        {-1, -1, -3, 0},       // never negative
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsEventHandler::EstimateFbBidValue(c.higher, c.lower, c.ecpm), c.micros)
            << c.higher << " " << c.lower;
    }
}

TEST_F(BiddingValueTest, AnAdmobImpressionAndClickUnderCsV10AddTheirBiddingEvents) {
    Configure(1026, "");
    auto ad = AdOf("hi", 2.0);
    // The handler is called directly, so no trigger has to come first to track the ad.
    MediationAnalyticApi::Handler().OnAdImpression(*ad);
    MediationAnalyticApi::Handler().OnAdClick(*ad);
    EXPECT_EQ(Names(), (std::vector<std::string>{"interstitial_ad_impression", "bi_ad_impression",
                                                 "interstitial_ad_click", "bi_ad_click"}));
    // An AdMob unit reports no value_higher or value_lower; those keys belong to Facebook bids.
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"impression_scene", "ad_storage_time", "ad_style", "request_key",
                                                 "placement_id", "load_method", "conf_id", "unit_id", "platform",
                                                 "step", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(1, "ad_style"), "1");
    EXPECT_EQ(Value(1, "load_method"), "1026");
    // The click carries impression_time where the impression carries ad_storage_time.
    EXPECT_EQ(Keys(3), (std::vector<std::string>{"impression_scene", "impression_time", "ad_style", "request_key",
                                                 "placement_id", "load_method", "conf_id", "unit_id", "platform",
                                                 "step", "app_id", "sdk_vcode", "sdk_vname"}));
    // The impression of an AdMob ad is not turned into an estimated payment.
    EXPECT_TRUE(paid.empty());

    // Other controllers and other networks have no bidding events.
    events.clear();
    Configure(1024, "");
    // First the controller is changed and the unit kept, then the unit is changed under 1028, a
    // controller that does give bidding events for a Facebook unit. Each condition is thus tested
    // alone.
    MediationAnalyticApi::Handler().OnAdImpression(*AdOf("hi", 2.0));
    Configure(1028, "");
    MediationAnalyticApi::Handler().OnAdImpression(*AdOf("max", 2.0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"interstitial_ad_impression", "interstitial_ad_impression"}));
}

TEST_F(BiddingValueTest, AFacebookBidImpressionReportsItsEstimateAnUnknownPaidAndItsNeighbours) {
    // With the switch on, every configured unit can be a neighbour except the MAX one, so the ad
    // needs no group here.
    Configure(1028, "on");
    auto ad = AdOf("fb", 1.5);
    MediationAnalyticApi::Handler().OnAdImpression(*ad);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"interstitial_ad_impression", "interstitial_ad_paid", "bi_ad_impression"}));
    // The analytics event says -1 for an amount not known, while the estimate goes only to the
    // paid hook checked further down. The two must not be mixed up.
    EXPECT_EQ(Value(1, "revenue"), "-1");
    EXPECT_EQ(Value(1, "currency"), "USD");
    EXPECT_EQ(Keys(2), (std::vector<std::string>{"impression_scene", "ad_storage_time", "ad_style", "value_higher",
                                                 "value_lower", "request_key", "placement_id", "load_method", "conf_id",
                                                 "unit_id", "platform", "step", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(2, "value_higher"), "hi");
    EXPECT_EQ(Value(2, "value_lower"), "lo");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].unitId, "fb");
    EXPECT_EQ(paid[0].platform, Core::Platform::Facebook);
    EXPECT_EQ(paid[0].style, ADStyle::Interstitial);
    // The neighbours are worth 2.0 and 1.0: (0.75 x 1.0 + 2.0) x 0.5 = 1.375 for a thousand
    // impressions, or 1375 micros for one. The bid of 1.5 plays no part.
    EXPECT_EQ(paid[0].value.Value, 1375);
    EXPECT_EQ(paid[0].value.CurrencyCode, "USD");
    EXPECT_EQ(paid[0].extra, nullptr);

    // A click names the same neighbours, without an estimate or a paid event.
    events.clear();
    MediationAnalyticApi::Handler().OnAdClick(*ad);
    EXPECT_EQ(Names(), (std::vector<std::string>{"interstitial_ad_click", "bi_ad_click"}));
    EXPECT_EQ(Value(1, "value_higher"), "hi");
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(BiddingValueTest, WithTheAdxSwitchUnsetOnlyTheUnitsTheGroupAskedAreNeighbours) {
    Configure(1026, "");
    // "highest" and "lowest" are reported in place of a unit id when no neighbour exists on that
    // side. With only "fb" and "lo" asked, for example, the configured "hi" is ignored and the
    // estimate is that of a top unit, 2125. With all four asked, "hi" is chosen over "top" because
    // it is nearer.
    const struct {
        std::vector<std::string> asked;
        const char* higher;
        const char* lower;
        std::int64_t micros;
    } cases[] = {
        {{"fb", "lo"}, "highest", "lo", 2125},
        {{"hi", "fb"}, "hi", "lowest", 1000},
        {{"top", "hi", "fb", "lo"}, "hi", "lo", 1375},
        {{}, "highest", "lowest", 1200}, // a group that asked nothing gives no candidates
    };
    for (const auto& c : cases) {
        events.clear();
        paid.clear();
        // The address is passed even for an empty list, so the last case has a group without units
        // and not an ad without a group.
        MediationAnalyticApi::Handler().OnAdImpression(*AdOf("fb", 1.5, &c.asked));
        // Checked first, because the values below are read from the third event.
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(Value(2, "value_higher"), c.higher);
        EXPECT_EQ(Value(2, "value_lower"), c.lower);
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].value.Value, c.micros) << c.higher << " " << c.lower;
    }
    // An ad whose request belongs to no group is valued at its configured eCPM.
    paid.clear();
    MediationAnalyticApi::Handler().OnAdImpression(*AdOf("fb", 1.5));
    ASSERT_EQ(paid.size(), 1u);
    // The fallback is the configured 1.2, giving 1200 micros, and not the ad's bid of 1.5.
    EXPECT_EQ(paid[0].value.Value, 1200);
}

TEST_F(MediationAnalyticsTest, AShownAdWritesItsLogLinesOnlyWithTheLogOn) {
    auto quiet = std::make_shared<SingleFullScreenAd>(
        RequestFor(50027, "m0", 1, ADStyle::Reward),
        Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin), 1);
    // This ad is triggered and shown before the log is forced on, so its silence shows the default
    // state.
    MediationAnalyticApi::CallFullScreenTriggerEvent("0_0", false, ADStyle::Reward, "shop", "27247", quiet, nullptr);
    quiet->Show("shop");
    EXPECT_TRUE(log.MediationLines().empty());

    L::ForceShowLog();
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 2.5);
    // The trigger is what makes the ad tracked; its later events are logged because of it.
    MediationAnalyticApi::CallFullScreenTriggerEvent("1_0", false, ADStyle::Reward, "shop", "27247", ad, nullptr);
    EXPECT_TRUE(log.MediationLines().empty()); // nothing before the show
    ad->Show("shop");
    ad->Show("shop");
    AdValue value;
    value.Value = 2500;
    value.CurrencyCode = "USD";
    // Missing extras are allowed, and the payment still gets its line.
    ad->OnAdPaid(value, nullptr);
    ad->OnUserEarnedReward(Reward::Create());
    ad->OnAdClosed();
    std::vector<std::string> behaviours;
    for (const auto& line : log.MediationLines()) {
        // Other parts of the mediation code may log too, so lines with another tag are passed
        // over.
        if (line.tag != "Mediation::ads") {
            continue;
        }
        EXPECT_EQ(line.message.rfind("Out: ==> ", 0), 0u) << line.message;
        // The prefix "Out: ==> " is 9 characters long. The word from there to the next space names
        // the behaviour, so a line beginning "Out: ==> OnAdPaid " yields "OnAdPaid".
        behaviours.push_back(line.message.substr(9, line.message.find(' ', 9) - 9));
        // Every line carries the ad's own value of 2.5, including the paid one, whose payment was
        // 2500.
        EXPECT_NE(line.message.find("Value=2.5"), std::string::npos) << line.message;
    }
    // The second show adds no line, just as it adds no event.
    EXPECT_EQ(behaviours, (std::vector<std::string>{"CallShowAd", "OnAdPaid", "OnUserEarnedReward", "OnAdClosed"}));
}

TEST_F(MediationAnalyticsTest, TheFacadeTellsSingleClientsAndForwardsTheAdaptiveBanner) {
    FormatServices& services = FormatServices::Get();
    // Emptying both services gives the state before any installation. The facade must then answer
    // false and 0 instead of calling an empty function.
    services.IsSingleAdClient = nullptr;
    services.AdaptiveBanner = nullptr;
    auto single = Make<SingleFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    EXPECT_FALSE(SorvelMediation::IsSingleAdClient(single.get())); // nothing installed: no formats to ask
    EXPECT_FALSE(SorvelMediation::Instance().AdaptiveBanner());
    EXPECT_EQ(SorvelMediation::Instance().GetAdaptiveBannerHeightInPx(), 0);

    // Installing the formats fills in the services again, and the same client object is now
    // recognised.
    Formats::Install(Formats::AdBackend::Simulated);
    EXPECT_TRUE(SorvelMediation::IsSingleAdClient(single.get()));
    // The temporary client lives until the end of the whole expression, so its raw pointer stays
    // valid during the call.
    EXPECT_TRUE(
        SorvelMediation::IsSingleAdClient(Make<SingleBannerClient>(ADStyle::Banner, Core::Platform::Admob).get()));
    EXPECT_FALSE(
        SorvelMediation::IsSingleAdClient(Make<TimesFullScreenClient>(ADStyle::Reward, Core::Platform::Admob).get()));
    EXPECT_FALSE(
        SorvelMediation::IsSingleAdClient(Make<TimesBannerClient>(ADStyle::Banner, Core::Platform::Admob).get()));
    // Null is a permitted argument and counts as not single.
    EXPECT_FALSE(SorvelMediation::IsSingleAdClient(nullptr));

    SorvelMediation::Instance().SetAdaptiveBanner(true);
    // The flag is read through the facade and through the helper, which shows that both use one
    // state.
    EXPECT_TRUE(SorvelMediation::Instance().AdaptiveBanner());
    EXPECT_TRUE(PluginManagerHelper::AdaptiveBanner());
    SorvelMediation::Instance().SetAdaptiveBanner(false);
    EXPECT_FALSE(PluginManagerHelper::AdaptiveBanner());
    EXPECT_EQ(SorvelMediation::Instance().GetAdaptiveBannerHeightInPx(),
              PluginManagerHelper::GetAdaptiveBannerHeightInPx());
    // Needed besides the comparison above, which would also hold if both sides gave 0.
    EXPECT_GT(SorvelMediation::Instance().GetAdaptiveBannerHeightInPx(), 0);
}

} // namespace
} // namespace formatstest
