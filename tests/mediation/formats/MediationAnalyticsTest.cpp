// The funnel events: golden parameter lists of request, fill, failure, trigger and paid, the event
// names, the error text and the tracking of a shown ad.
#include "FormatsFixture.h"

#include "mediation/formats/MediationAnalytics.h"

#include <string>
#include <vector>

namespace formatstest {
namespace {

/// The request API under the decorator: keeps the session callback for the test to answer.
class CapturingApi final : public IMediationApi {
public:
    void LoadBanner(std::shared_ptr<BannerRequestParameter>, SessionCallback callback) override { last = std::move(callback); }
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
        FormatServices services = FormatServices::Get();
        services.WithoutAndroidHalf = [] { return true; };
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            events.emplace_back(std::move(name), std::move(parameters));
        };
        FormatServices::Install(std::move(services));
        AnalyticsEventHandler::ResetForTests();
    }
    ~MediationAnalyticsTest() override { AnalyticsEventHandler::ResetForTests(); }

    std::vector<std::string> Keys(std::size_t index) const {
        std::vector<std::string> keys;
        for (const auto& parameter : events.at(index).second) {
            keys.push_back(parameter.Key);
        }
        return keys;
    }
    std::string Value(std::size_t index, const std::string& key) const {
        for (const auto& parameter : events.at(index).second) {
            if (parameter.Key == key) {
                return parameter.ToString().substr(key.size() + 1);
            }
        }
        return "<absent>";
    }
};

TEST_F(MediationAnalyticsTest, EventNamesKeepTheirShortenedDisplayFailure) {
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(ADStyle::Reward, "display_failed"), "reward_ad_display_faile");
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(ADStyle::Interstitial, "display_failed"),
              "interstitial_ad_display_failed");
    EXPECT_EQ(AnalyticsEventHandler::GenerateEventName(ADStyle::Banner, "show"), "banner_ad_show");
    EXPECT_THROW(AnalyticsEventHandler::GenerateEventName(static_cast<ADStyle>(7), "show"), std::invalid_argument);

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
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "interstitial_ad_request");
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"request_scene", "cache", "request_key", "placement_id", "load_method",
                                                 "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(0, "request_scene"), "cache"); // not asked for by the user
    EXPECT_EQ(Value(0, "cache"), "0_0");
    EXPECT_EQ(Value(0, "load_method"), "1024");
    EXPECT_EQ(Value(0, "sdk_vcode"), "2141");

    engine.ManualWall()->Advance(250);
    origin.last(SessionResult::WithFailed(30000, request));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, "interstitial_ad_failed");
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"request_scene", "request_time", "error_massage", "request_key",
                                                 "placement_id", "load_method", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(1, "request_time"), "250");
    EXPECT_EQ(callerSaw, 1);

    auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, Core::Platform::Admob);
    auto ad = std::make_shared<OnceFullScreenAd>(RequestFor(50002, "u1"), client, 1.5);
    decorated.LoadInterstitial(ad->ReqParam(), nullptr, nullptr);
    origin.last(SessionResult::WithSuccess(ad, ad->ReqParam()));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].first, "interstitial_ad_fill");
    EXPECT_EQ(Keys(3), (std::vector<std::string>{"request_scene", "request_time", "request_key", "placement_id",
                                                 "load_method", "unit_id", "platform", "step", "app_id", "sdk_vcode",
                                                 "sdk_vname"}));
    EXPECT_EQ(Value(3, "unit_id"), "u1");
    EXPECT_EQ(Value(3, "platform"), "50002");
}

TEST_F(MediationAnalyticsTest, TriggersReportTheCacheAndTheTimesBeforeAndTrackTheAd) {
    auto client = Make<JsonSingleFullScreenClient>(ADStyle::Reward, Core::Platform::Applovin);
    auto ad = std::make_shared<SingleFullScreenAd>(RequestFor(50027, "m1", 1, ADStyle::Reward), client, 1);
    auto level = ExtraLocalParams::Create()->CurrentLid("12");
    MediationAnalyticApi::CallFullScreenTriggerEvent("1_0", false, ADStyle::Reward, "shop", "27247", ad, level);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "reward_ad_trigger");
    // The first trigger of a run carries no earlier times.
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"cache", "requesting", "impression_scene", "request_key", "placement_id",
                                                 "ad_storage_time", "current_lid", "unit_id", "platform", "step",
                                                 "load_method", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(0, "requesting"), "false");
    EXPECT_EQ(Value(0, "placement_id"), "27247");

    MediationAnalyticApi::CallLoadAdEventSingle(ADStyle::Reward);
    MediationAnalyticApi::CallFullScreenTriggerEvent("0_0", true, ADStyle::Reward, "shop", "27247", nullptr, nullptr);
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"cache", "requesting", "impression_scene", "placement_id",
                                                 "last_req_time", "last_trigger_time", "app_id", "sdk_vcode",
                                                 "sdk_vname"}));

    // The tracked ad reports its show once, then its paid impression and its close with the reward.
    events.clear();
    ad->Show("shop");
    ad->Show("shop");
    AdValue value;
    value.Value = 2500;
    value.CurrencyCode = "USD";
    ad->OnAdPaid(value, std::make_shared<ExtraParams>(R"({"network_id":"-1","network_name":"AdMob"})"));
    ad->OnUserEarnedReward(Reward::Create());
    ad->OnAdClosed();
    std::vector<std::string> names;
    for (const auto& [name, parameters] : events) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"reward_ad_show", "reward_ad_paid", "reward_ad_over"}));
    EXPECT_EQ(Keys(1), (std::vector<std::string>{"impression_scene", "revenue", "currency", "network_id", "network_name",
                                                 "request_key", "placement_id", "load_method", "unit_id", "platform",
                                                 "step", "app_id", "sdk_vcode", "sdk_vname"}));
    EXPECT_EQ(Value(1, "revenue"), "2500");
    EXPECT_EQ(Value(1, "network_id"), "-1");
    EXPECT_EQ(Value(2, "rewarded"), "True");
}

TEST_F(MediationAnalyticsTest, ATriggerRefusedForConsentSaysOnlyThat) {
    MediationAnalyticApi::TriggerFullscreenWhenUmpNotAllowed(ADStyle::Interstitial);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "interstitial_ad_trigger");
    EXPECT_EQ(Keys(0), (std::vector<std::string>{"UMP_not_allowed"}));
    EXPECT_EQ(Value(0, "UMP_not_allowed"), "TRUE");
    EXPECT_THROW(MediationAnalyticApi::TriggerFullscreenWhenUmpNotAllowed(ADStyle::Banner), std::out_of_range);
}

} // namespace
} // namespace formatstest
