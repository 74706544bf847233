/*
 * Drives the user-value reporter from raised ads and purchases to the events and attribution calls
 * it sends, and tests the lenient JSON reader separately. Declarations arrive as JSON through the
 * fake remote configuration, one key per collector: ads, purchases, or both mixed. Tests of stored
 * state boot, restart and boot again with a failed fetch, so that what they see comes from disk.
 * The eCPM thresholds have their own configuration key and are read even when the fetch fails.
 */
#include "ExtensionsFixture.h"
#include "analytics/extensions/JsonClient.h"

namespace extensions_test {
namespace {

using Kelvra::RemoteConfig::FetchResult;
using OrvanMediation::ADStyle;

/// Fills the purchasing seam with a hand-raised RevenuePaid.
struct Purchases {
    // Create this before booting, so the reporter finds the seam when it subscribes. Only the
    // latest handler is kept.
    Kelvra::ExtensionServices::RevenueHandler handler;
    int subscriptions = 0;
    Purchases() {
        Kelvra::ExtensionServices::Get().SubscribeRevenuePaid = [this](Kelvra::ExtensionServices::RevenueHandler h) {
            handler = std::move(h);
            ++subscriptions;
            return true;
        };
    }
    // The installed lambda holds a pointer to this object, so it must not outlive it. Clear drops
    // the other extension services as well.
    ~Purchases() { Kelvra::ExtensionServices::Get().Clear(); }
    void Pay(const char* usd) {
        // A failed ASSERT leaves only Pay, not the calling test. The text must be a number that
        // Decimal can parse, since the result is dereferenced unchecked.
        ASSERT_TRUE(handler);
        handler("USD", *engine::Decimal::Parse(usd));
    }
};

TEST_F(ExtensionsTest, UserValueSendsTheSumOnceItReachesTheThreshold) {
    BootWith({{"user_value_event_config",
               R"([{"event_name":"uv","value_threshold":0.5,"adjust_key":"rev"},
                   {"event_name":"doubled","value_threshold":0.55,"value_rate":2}])"}});
    // Each ad adds 0.2 to "uv" and, at rate 2, 0.4 to "doubled". After two ads "uv" holds 0.4,
    // below 0.5, while "doubled" holds 0.8, above 0.55, and has fired.
    Ad(200000);
    Ad(200000);
    EXPECT_TRUE(sent.Named("uv").empty());
    auto doubled = sent.Named("doubled");
    ASSERT_EQ(doubled.size(), 1u) << "0.3 counted twice reaches 0.55 at 0.8";
    EXPECT_DOUBLE_EQ(Number(doubled[0], "value"), 0.8);
    Ad(200000);
    auto uv = sent.Named("uv");
    ASSERT_EQ(uv.size(), 1u);
    ASSERT_EQ(uv[0].Parameters.size(), 2u);
    EXPECT_EQ(uv[0].Parameters[0], Kelvra::EventParameter("currency", std::string("USD")));
    // Adding 0.2 three times in binary floating point does not give exactly 0.6, hence the
    // tolerance.
    EXPECT_NEAR(Number(uv[0], "value"), 0.6, 1e-12) << "the sum is sent, not the threshold";
    EXPECT_EQ(sent.attribution.back(), "revenue rev 0.600000 USD");
    // Firing sets the total back to zero; the 0.1 above the threshold is not carried over.
    EXPECT_EQ(UserValue()->AdCollector()->Record().RevenueInfos.at(0).TotalRevenue, 0.0);
    // The mixed collector has no declarations; nothing was sent for purchases.
    EXPECT_TRUE(UserValue()->MixCollector()->Record().RevenueInfos.empty());
}

TEST_F(ExtensionsTest, UserValueTargetPlatformsAbsentEmptyAndListed) {
    Purchases purchases;
    const std::string list = R"([{"event_name":"absent","value_threshold":0.1},
        {"event_name":"empty","value_threshold":0.1,"target_platforms":[]},
        {"event_name":"listed","value_threshold":0.1,"target_platforms":[50002]}])";
    // The same list goes to the ad collector and the mixed collector, so a matching ad sends each
    // event twice, and a purchase, which the ad collector does not count, sends it once.
    BootWith({{"user_value_event_config", list}, {"user_value_iaap_config", list}});
    struct Case {
        std::int32_t network;
        std::vector<std::string> fired;
    };
    // An absent list accepts any network, an empty one accepts none, and a filled one only those
    // it names. One ad of 0.15 passes the 0.1 threshold alone, so the cases do not depend on sums
    // from earlier ones.
    const Case cases[] = {{50001, {"absent"}}, {50002, {"absent", "listed"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        sent.events.clear();
        Ad(150000, ADStyle::Banner, c.network);
        for (const char* name : {"absent", "empty", "listed"}) {
            const bool expected = std::find(c.fired.begin(), c.fired.end(), name) != c.fired.end();
            // The ad and the mixed collectors hold the same declarations.
            EXPECT_EQ(sent.Named(name).size(), expected ? 2u : 0u) << name;
        }
    }
    sent.events.clear();
    purchases.Pay("0.99");
    for (const char* name : {"absent", "empty", "listed"}) {
        EXPECT_EQ(sent.Named(name).size(), 1u) << name << ": a purchase counts whatever the list (mixed collector)";
    }
    // The absent list survives the declarations file.
    Restart();
    BootWith({}, FetchResult::Failure);
    // An absent and an empty list must stay distinct on disk. If absence were stored as an empty
    // list, "absent" would match no network after a restart.
    EXPECT_FALSE(UserValue()->AdCollector()->Conditions().at(0).target_platforms.has_value());
    EXPECT_TRUE(UserValue()->AdCollector()->Conditions().at(1).target_platforms->empty());
}

TEST_F(ExtensionsTest, UserValueActivationFlushesTheStoredValuesUpToTheCap) {
    BootWith({{"user_value_event_config", R"([{"event_name":"uv","value_threshold":0.1,"activate_event_name":"E"},
        {"event_name":"blank","value_threshold":0.1,"activate_event_name":"  "}])"}});
    // Each ad reaches the threshold alone, but without activation its value is stored instead of
    // sent. Of 300 values 256 are kept, and the activation event later sends one event for each.
    for (int i = 0; i < 300; ++i) {
        Ad(100000);
    }
    EXPECT_TRUE(sent.Named("uv").empty());
    EXPECT_EQ(UserValue()->AdCollector()->Record().RevenueInfos.at(0).RevenueStorage.size(), 256u);
    Send("E");
    EXPECT_EQ(sent.Named("uv").size(), 256u);
    EXPECT_EQ(sent.Named("blank").size(), 256u) << "a blank activation name is activated by the collector's others";
    // Activation and the empty storage are on disk.
    Restart();
    BootWith({}, FetchResult::Failure);
    const auto& info = UserValue()->AdCollector()->Record().RevenueInfos.at(0);
    EXPECT_TRUE(info.IsActivated);
    EXPECT_TRUE(info.RevenueStorage.empty());
    // Restart emptied the journal, so the single event is this ad's, sent at once because the
    // activation was restored.
    Ad(100000);
    EXPECT_EQ(sent.Named("uv").size(), 1u);
}

TEST_F(ExtensionsTest, UserValueReportWindowOpensAtTheMinuteCheck) {
    BootWith({{"user_value_event_config",
               R"([{"event_name":"uv","value_threshold":0.1,"time_limit_begin":24,"value_end":168}])"}});
    // Both ads pass the threshold at hour 0, before the report window opens at hour 24, so their
    // values wait in storage. They are sent separately, 0.1 and then 0.25, not as one sum.
    Ad(100000);
    Ad(250000);
    UserValueMinute();
    EXPECT_TRUE(sent.Named("uv").empty());
    // A little over a minute past hour 24. Moving the clock sends nothing; the minute check that
    // follows does.
    At(24.02);
    UserValueMinute();
    auto uv = sent.Named("uv");
    ASSERT_EQ(uv.size(), 2u);
    EXPECT_DOUBLE_EQ(Number(uv[1], "value"), 0.25);
    // Hour 169 is past the value_end of 168, so 0.5 is ignored although it exceeds the threshold.
    At(169);
    Ad(500000);
    EXPECT_EQ(sent.Named("uv").size(), 2u) << "revenue after the accumulation window is not added";
}

TEST_F(ExtensionsTest, UserValueFetchSuccessReplacesAndFailureKeepsDeclarations) {
    BootWith({{"user_value_iap_config", R"([{"event_name":"iap","value_threshold":1}])"}});
    Restart();
    // The failed fetch still offers "other", so finding "iap" shows that the stored declarations
    // were used and the offered ones ignored.
    BootWith({{"user_value_iap_config", R"([{"event_name":"other"}])"}}, FetchResult::Failure);
    ASSERT_EQ(UserValue()->IAPCollector()->Conditions().size(), 1u);
    EXPECT_EQ(UserValue()->IAPCollector()->Conditions()[0].event_name, "iap");
    for (const char* cleared : {"", "not json", "[[[["}) {
        SCOPED_TRACE(cleared);
        Restart();
        // Stores a declaration again in each round; otherwise the later rounds would start empty
        // and prove nothing about clearing.
        BootWith({{"user_value_iap_config", R"([{"event_name":"iap","value_threshold":1}])"}});
        Restart();
        BootWith({{"user_value_iap_config", cleared}});
        EXPECT_TRUE(UserValue()->IAPCollector()->Conditions().empty());
    }
}

TEST_F(ExtensionsTest, UserValueCountsPurchasesConfirmedBeforeItsDeclarationsAreBound) {
    Purchases purchases;
    // Boot without completing the fetch leaves the reporter subscribed but without declarations, a
    // gap that BootWith would close at once. The purchase made now must be held until they are
    // bound.
    Boot();
    purchases.Pay("1.50");
    Remote()->values = {{"user_value_iap_config", R"([{"event_name":"iap","value_threshold":1}])"}};
    Remote()->Complete(FetchResult::Success);
    engine.MainQueue().DrainUntilIdle();
    auto iap = sent.Named("iap");
    ASSERT_EQ(iap.size(), 1u);
    EXPECT_DOUBLE_EQ(Number(iap[0], "value"), 1.5);
    // Completing the fetch must not subscribe again, or a purchase could be counted twice.
    EXPECT_EQ(purchases.subscriptions, 1);
}

TEST_F(ExtensionsTest, UserValueWithoutPurchasingLogsAndDropsNegativeAdRevenue) {
    // No Purchases object exists here, so the purchasing seam is empty and the reporter logs an
    // error. With a threshold of 0, any revenue that is not negative fires.
    BootWith({{"user_value_event_config", R"([{"event_name":"uv","value_threshold":0}])"}});
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "K_USER_VALUE_EVENT : IPurchasing 获取失败"));
    Ad(-5);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "K_USER_VALUE_EVENT : RevenueWarn : -5e-06"));
    EXPECT_TRUE(sent.Named("uv").empty());
    OrvanMediation::SorvelMediation::Instance().InvokeUacEvent(ADStyle::Reward, 50027, nullptr);
    // This also shows that the negative amount was dropped: had -0.000005 been added, the total
    // would still be below 0 and nothing would fire.
    EXPECT_EQ(sent.Named("uv").size(), 1u) << "an ad without a value counts as 0";
    // Every paid ad goes to attribution.
    OrvanMediation::AdValue value{250000, "USD"};
    OrvanMediation::AdRevenuePaidInfo info(ADStyle::Reward, OrvanMediation::Core::Platform::Applovin, "unit-1", value);
    info.NetworkName = "net";
    info.PlacementName = "victory";
    OrvanMediation::SorvelMediation::Instance().InvokeOnAdRevenuePaidEvent(info);
    EXPECT_EQ(sent.attribution.back(), "ad mediation_sdk 0.250000 USD net unit-1 victory");
}

TEST_F(ExtensionsTest, ECpmThresholdsFireOncePerInstall) {
    BootWith({{"ecpm_event_config", R"({"interstitial_ecpm_threshold":[0.01,0.05,0.05],"ecpm_threshold":[1],
        "banner_ecpm_threshold":[1]})"}},
             FetchResult::Failure); // read whatever the fetch gave
    ASSERT_TRUE(UserValue()->ECpm()->IsAvailable());
    struct Case {
        std::int64_t micros;
        ADStyle style;
        std::vector<std::string> names;
    };
    // The cases run in order and build on each other, because a fired threshold stays fired. An ad
    // of 0.03 passes 0.01 but not 0.05; 0.06 then fires only 0.05, once although it is listed
    // twice; 0.5 finds both used up. The amounts are compared as they are, without a factor of
    // 1000.
    const Case cases[] = {
        {30000, ADStyle::Interstitial, {"interstitial_ecpm_exceed_0_01"}},
        {60000, ADStyle::Interstitial, {"interstitial_ecpm_exceed_0_05"}},
        {500000, ADStyle::Interstitial, {}},
        {1000000, ADStyle::Banner, {}}, // equal to a threshold fires nothing
        {2000000, ADStyle::Banner, {"ecpm_exceed_1", "banner_ecpm_exceed_1"}},
        {900000, ADStyle::Reward, {}}, // no rewarded list: a debug line, nothing else
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.micros);
        sent.events.clear();
        Ad(c.micros, c.style);
        std::vector<std::string> names;
        for (const auto& e : sent.events) {
            names.push_back(e.EventName);
            EXPECT_DOUBLE_EQ(Number(e, "value"), static_cast<double>(c.micros) * 1e-6);
        }
        EXPECT_EQ(names, c.names);
    }
    Restart();
    BootWith({{"ecpm_event_config", R"({"interstitial_ecpm_threshold":[0.01,0.05]})"}});
    // 0.5 exceeds both thresholds, so silence can only come from the fired marks restored from
    // disk.
    Ad(500000);
    EXPECT_TRUE(sent.events.empty()) << "fired thresholds persist across a restart";
}

TEST_F(ExtensionsTest, ECpmEventNamesUseTheInvariantRoundTripForm) {
    Kelvra::UserValueEvent::ECpmInfo info("ecpm");
    struct Case {
        double threshold;
        const char* name;
    };
    // The name uses the shortest digits that read back as the same double, with the decimal point
    // turned into an underscore. So 0.1 + 0.2 shows its rounding error, and 1e-7 takes an
    // upper-case exponent of two digits.
    const Case cases[] = {{0.05, "ecpm_exceed_0_05"},
                          {1, "ecpm_exceed_1"},
                          {0.1 + 0.2, "ecpm_exceed_0_30000000000000004"},
                          {1e-7, "ecpm_exceed_1E-07"}};
    for (const auto& c : cases) {
        EXPECT_EQ(info.GetEventName(c.threshold), c.name);
    }
    // A comma locale does not reach the names.
    const std::locale previous = std::locale::global(std::locale::classic());
    EXPECT_EQ(info.GetEventName(2.5), "ecpm_exceed_2_5");
    std::locale::global(previous);
}

TEST(JsonClient, ReadsLenientlyAndRefusesTooDeep) {
    using Kelvra::UserValueEvent::JsonClient;
    struct Case {
        const char* json;
        const char* shape; ///< what the reader gave, as text
    };
    // Turns a value into text so that one string comparison checks types and nesting together. A
    // lambda cannot name itself, so it is passed in as self for the recursion.
    auto shape = [](const JsonClient::Value& value, auto&& self) -> std::string {
        return std::visit(
            [&](const auto& data) -> std::string {
                using T = std::decay_t<decltype(data)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return "absent";
                } else if constexpr (std::is_same_v<T, JsonClient::Map>) {
                    std::string out = "{";
                    for (const auto& [k, v] : data) {
                        out += k + ":" + self(v, self) + ";";
                    }
                    return out + "}";
                } else if constexpr (std::is_same_v<T, JsonClient::List>) {
                    std::string out = "[";
                    for (const auto& v : data) {
                        out += self(v, self) + ";";
                    }
                    return out + "]";
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return "'" + data + "'";
                } else if constexpr (std::is_same_v<T, bool>) {
                    return data ? "true" : "false";
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    // The prefixes i and d keep integers and doubles apart: 1 becomes i1, while
                    // -3e2 becomes d-300.000000 although it is whole.
                    return "i" + std::to_string(data);
                } else {
                    return "d" + std::to_string(data);
                }
            },
            value.Data);
    };
    // "absent" stands both for a null and for a text that could not be read, so a failure inside a
    // list or object shows by making the whole result absent.
    const Case cases[] = {
        {R"([1, 2.5, -3e2, "x", true, false, null])", "[i1;d2.500000;d-300.000000;'x';true;false;absent;]"},
        {R"({"a":1,,"a":2,})", "{a:i2;}"}, // commas skipped, a later key wins
        {R"([,,1,,])", "[i1;]"},
        {R"("a\"b\\c\/d\q\u0041")", "'a\"b\\c/dA'"}, // an unknown escape is dropped
        {R"("\u00zz")", "absent"},                   // a bad \u fails the text
        {R"("open)", "'open'"},                      // text runs to the end
        {R"([1, 2)", "absent"},                      // a list must close
        {R"({"a" 1})", "absent"},                    // a key needs its colon
        {R"({1:2})", "absent"},
        {"12abc", "i0"}, // an unreadable number is 0
        {"nope", "absent"},
        {"[1] trailing", "[i1;]"}, // the rest is ignored
        {"", "absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(shape(JsonClient::Deserialize(std::string_view(c.json)), shape), c.shape);
    }
    EXPECT_TRUE(JsonClient::Deserialize(std::optional<std::string>()).IsAbsent());
    // 64 nested lists are still read and 65 are refused, which pins the depth limit from both
    // sides.
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    EXPECT_FALSE(JsonClient::Deserialize(std::string_view(deep)).IsAbsent());
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    EXPECT_TRUE(JsonClient::Deserialize(std::string_view(tooDeep)).IsAbsent());
    // The two brackets take the text past MaxLength. Its content is just an empty list, so the
    // length alone causes the refusal.
    const std::string huge = "[" + std::string(JsonClient::MaxLength, ' ') + "]";
    EXPECT_TRUE(JsonClient::Deserialize(std::string_view(huge)).IsAbsent());
}

} // namespace
} // namespace extensions_test
