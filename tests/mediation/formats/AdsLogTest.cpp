/*
 * Ad events go in and the analytics events that come out are checked for name, parameters and
 * frame. The fixture puts its own platform client factory and event sender into FormatServices
 * before Formats::Install runs, so loads reach scripted bridges and sent events land in `sent`.
 * Events pass through a queue that releases one per frame, which is why tests call Flush before
 * reading them. Some tests raise events directly on a request group; those on CodeLoadTest run
 * whole loads through the real API object and answer the bridges.
 */
#include "mediation/formats/AdsLog.h"

#include "FormatsFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/engine/requests/CsRequests.h"
#include "mediation/formats/Install.h"
#include "mediation/formats/PlatformClients.h"
#include "mediation/formats/TypedRequests.h"

#include <map>
#include <set>
#include <thread>

using namespace formatstest;

namespace {

// A power of two, so summed frame times are exact in binary.
constexpr double kFrame = 1.0 / 64;

// One analytics event as it reached the sender, with its parameters in the order they were
// written.
struct Sent {
    std::string name;
    std::vector<Kelvra::EventParameter> parameters;

    // Null means the event was sent without that parameter, which several tests assert. The
    // pointer leads into this object's vector and is valid only as long as the object is.
    const Kelvra::EventParameter* Find(const std::string& key) const {
        for (const auto& parameter : parameters) {
            if (parameter.Key == key) {
                return &parameter;
            }
        }
        return nullptr;
    }
    // Keeps the sending order, so comparing the result checks the order of the parameters as well
    // as their presence.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& parameter : parameters) {
            keys.push_back(parameter.Key);
        }
        return keys;
    }
    // The key must be present, since the result of Find is dereferenced unchecked. A value of
    // another type makes `std::get` throw, so the call also checks that the parameter was sent as
    // an integer.
    std::int64_t Int(const std::string& key) const { return std::get<std::int64_t>(Find(key)->Value); }
    std::string Text(const std::string& key) const { return std::get<std::string>(Find(key)->Value); }
};

/// Every network gives Once clients over scripted bridges; MAX and the rest alike.
class OncePlatform final : public IFormatPlatformClient {
public:
    explicit OncePlatform(Core::Platform platform) : m_platform(platform) {}
    // Shares ownership of the clients in creation order; the position of a client is part of the
    // key CodeLoadTest uses to recognise a load.
    std::vector<std::shared_ptr<IAccessProtocol>> made;
    Core::Platform Platform() const override { return m_platform; }
    // The completion callback is not called, so a test must not wait for it.
    void Initialize(const PlatformInfo&, std::function<void(bool)>) override {}
    std::string GetTestUnitId(ADStyle, std::string_view) const override { return "test-unit"; }
    std::string RetrieveAdClientClassName(ADStyle) const override { return "Client"; }
    std::string ToString() const override { return "OncePlatform"; }
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override {
        return Made(std::make_shared<TimesBannerClient>());
    }
    std::shared_ptr<IAccessProtocol> CreateMRecClient() override { return Made(std::make_shared<TimesBannerClient>()); }
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override {
        return Made(std::make_shared<TimesFullScreenClient>());
    }
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override {
        return Made(std::make_shared<TimesFullScreenClient>());
    }

private:
    std::shared_ptr<IAccessProtocol> Made(std::shared_ptr<IAccessProtocol> client) {
        made.push_back(client);
        return client;
    }
    Core::Platform m_platform;
};

struct AdsLogTest : FormatsTest {
    std::vector<Sent> sent;
    // Plain pointers to clients owned by whoever called the factory. A second client for the same
    // platform replaces the first entry.
    std::map<Core::Platform, OncePlatform*> platforms;

    AdsLogTest() {
        engine::AdsPrefsStandIn::Register();
        engine::PlayerPrefs::Reload();
        FormatServices& services = FormatServices::Get();
        services.CreatePlatformClient = [this](Core::Platform p) {
            auto platform = std::make_unique<OncePlatform>(p);
            // Noted before the return hands ownership to the caller.
            platforms[p] = platform.get();
            return platform;
        };
        // Stands in for the real sender, so the order of `sent` is the order in which events left
        // the queue.
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            sent.push_back({std::move(name), std::move(parameters)});
        };
        Formats::Install();
    }
    ~AdsLogTest() override { engine::PlayerPrefs::Reload(); }
    /// Frames until the ads-log queue is empty.
    void Flush() {
        // Each step lets one event go. The limit of 200 frames ends the loop if the queue never
        // empties, and the test then fails on its counts instead of hanging.
        for (int i = 0; i < 200 && AdsLogAnalyticsExecutor::Pending() > 0; ++i) {
            engine.Step(kFrame);
        }
        Drain();
    }
    // Returns copies, so pointers from Find stay valid while the returned vector lives, even if
    // `sent` grows or is cleared.
    std::vector<Sent> Named(const std::string& name) const {
        std::vector<Sent> found;
        for (const auto& event : sent) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }
};

} // namespace

// Five events queued at once take five frames: the first leaves within the SendEvent call, the
// other four on the next four steps.
TEST_F(AdsLogTest, ABurstOfEventsLeavesOnePerFrameInQueueOrder) {
    for (int i = 0; i < 5; ++i) {
        SingleAdLogEventHandler::SendEvent("adslog_e" + std::to_string(i), {{"i", i}}, nullptr);
    }
    // The routine's first run happens when it starts, in the frame of the first event.
    EXPECT_EQ(sent.size(), 1u);
    for (std::size_t frame = 2; frame <= 5; ++frame) {
        engine.Step(kFrame);
        EXPECT_EQ(sent.size(), frame);
    }
    // A further frame on an empty queue must send nothing, neither a repeat nor a blank event.
    engine.Step(kFrame);
    ASSERT_EQ(sent.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[static_cast<std::size_t>(i)].name, "adslog_e" + std::to_string(i));
    }
    // Queued from a worker, it still leaves on the main thread's frames.
    std::thread([] { SingleAdLogEventHandler::SendEvent("adslog_worker", {}, nullptr); }).join();
    // The join guarantees that the worker's event is queued by now. Draining first lets work
    // posted to the main thread run before the frame that should send it.
    Drain();
    engine.Step(kFrame);
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent.back().name, "adslog_worker");
}

namespace {
/// A group whose unit events the test raises, under a FakeLogic.
struct UnitEvents {
    // Declared first so that it is released last: the group is built on a reference to this logic.
    std::shared_ptr<loadtest::FakeLogic> logic;
    std::shared_ptr<ParallaxRequest> group;
    std::shared_ptr<AdsLogEventHandler> handler;
};
} // namespace

// Raises each kind of unit event on one group and checks which parameters each carries. The three
// units differ on purpose: AdMob has a request type and a tier, Facebook has neither, and MAX
// fills without a value.
TEST_F(AdsLogTest, UnitEventsCarryTheBaseParametersAndTheirOwn) {
    auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "victory", "27247", api);
    req->Controller.conf_id = "conf-9";
    req->Controller.concurrent = 1026;
    auto admob = Param(loadtest::Unit(50002, "a1", 1.0f, 1));
    admob->RequestType = "1_0";
    auto facebook = Param(loadtest::Unit(50001, "f", 1.0f, 2));
    auto max = Param(loadtest::Unit(50027, "m", 1.0f, 3));
    UnitEvents u;
    u.logic = std::make_shared<loadtest::FakeLogic>(req, transformer);
    u.group = std::make_shared<ParallaxRequest>(*u.logic, std::vector<AdParameterPtr>{admob, facebook, max}, nullptr);
    u.handler = std::make_shared<AdsLogEventHandler>(req);
    CsConfProvider::Conf conf;
    conf.CsPlatform = Core::Platform::Admob;
    // Comes back as `admob_cs_tier` on the AdMob request; the other platforms' requests go without
    // it.
    conf.Level = 2;
    conf.OptimizedSelectCsPlatformRequests = {Param(loadtest::Unit(50002, "a1", 1.0f, 1))}; // an equal, other object
    u.handler->SetCsConf(conf);
    // Hands the group to the handler, so it has to come before the events are raised.
    u.handler->BeforeGroupRequestListStart({u.group});

    auto request = [&](const AdParameterPtr& unit) {
        return std::make_shared<loadtest::ScriptedRequest>(nullptr, req, unit, nullptr);
    };
    u.group->OnSingleRequestEvent.Raise(request(admob));
    u.group->OnSingleRequestEvent.Raise(request(facebook));
    u.group->OnSingleRequestEvent.Raise(request(max));
    u.group->OnSingleLoadedEvent.Raise(std::make_shared<loadtest::FakeAd>(1.5, admob, req));
    u.group->OnSingleLoadedEvent.Raise(std::make_shared<loadtest::FakeAd>(1.5, facebook, req));
    // A value of 0.0 counts as no value, so this fill is logged without `filled_value`.
    u.group->OnSingleLoadedEvent.Raise(std::make_shared<loadtest::FakeAd>(0.0, max, req));
    const std::string long100(100 - 2, 'x'); // "3_" + 98 characters = 100
    // The logged text is the code, an underscore and the message. Here that makes 100 characters,
    // one over the limit, and 99 are kept; the next error has 97 characters plus "3_", exactly 99,
    // and stays whole.
    u.group->OnSingleFailToLoadEvent.Raise(request(facebook), std::make_shared<SimpleErrorClient>(3, long100));
    u.group->OnSingleBiddingFailureEvent.Raise(request(max), std::make_shared<SimpleErrorClient>(3, long100.substr(1)));
    // A unit the group never announced is not logged.
    u.group->OnSingleLoadedEvent.Raise(
        std::make_shared<loadtest::FakeAd>(1.0, Param(loadtest::Unit(50002, "zz", 1)), req));
    Flush();

    auto requests = Named("adslog_request");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(
        requests[0].Keys(),
        (std::vector<std::string>{"config_id", "ad_format", "load_method", "placement_id", "request_id", "platform",
                                  "step", "sdk_app_id", "sdk_unit_id", "request_type", "admob_cs_tier", "cs_order"}));
    EXPECT_EQ(requests[0].Text("config_id"), "conf-9");
    EXPECT_EQ(requests[0].Int("ad_format"), 2);
    EXPECT_EQ(requests[0].Int("load_method"), 1026);
    EXPECT_EQ(requests[0].Text("placement_id"), "27247");
    EXPECT_EQ(requests[0].Text("request_id"), req->RequestKey + "_1");
    EXPECT_EQ(requests[0].Text("sdk_app_id"), "app-a1");
    EXPECT_EQ(requests[0].Int("admob_cs_tier"), 2);
    EXPECT_EQ(requests[0].Int("cs_order"), -1); // the tier holds another object, not this unit
    EXPECT_EQ(requests[1].Find("admob_cs_tier"), nullptr);
    // No RequestType was set on this unit, and an unset one is left out, not sent empty.
    EXPECT_EQ(requests[1].Find("request_type"), nullptr);

    auto fills = Named("adslog_filled");
    ASSERT_EQ(fills.size(), 3u);
    // A fatal check, because the next line dereferences the same pointer.
    ASSERT_NE(fills[0].Find("filled_value"), nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(fills[0].Find("filled_value")->Value), 1.5);
    EXPECT_EQ(fills[0].Keys().back(), "filled_value");
    EXPECT_EQ(fills[1].Find("filled_value"), nullptr);  // Facebook
    EXPECT_EQ(fills[2].Find("filled_value"), nullptr);  // no value
    EXPECT_EQ(fills[0].Find("admob_cs_tier"), nullptr); // only the request carries the tier

    auto errors = Named("adslog_error");
    ASSERT_EQ(errors.size(), 2u);
    // 0 marks a failed load and 1, below, a failed bid.
    EXPECT_EQ(errors[0].Int("err_type"), 0);
    EXPECT_EQ(errors[0].Text("err_msg").size(), 99u);
    EXPECT_EQ(errors[1].Int("err_type"), 1);
    EXPECT_EQ(errors[1].Text("err_msg"), "3_" + long100.substr(1)); // 99 characters, whole
    // Three requests, three fills and two errors make 8, so the unit "zz" added nothing.
    EXPECT_EQ(sent.size(), 8u);
}

// The wiring matches the reward test and a request event is raised, so the banner style is what
// keeps the log silent.
TEST_F(AdsLogTest, ABannerLoadHasNoAdsLog) {
    auto req = std::make_shared<RequestParameter>(ADStyle::Banner, "home", "27246", api);
    auto unit = Param(loadtest::Unit(50002, "a", 1.0f));
    auto fake = std::make_shared<loadtest::FakeLogic>(req, transformer);
    auto group = std::make_shared<ParallaxRequest>(*fake, std::vector<AdParameterPtr>{unit}, nullptr);
    auto handler = std::make_shared<AdsLogEventHandler>(req);
    handler->BeforeGroupRequestListStart({group});
    group->OnSingleRequestEvent.Raise(std::make_shared<loadtest::ScriptedRequest>(nullptr, req, unit, nullptr));
    Flush();
    EXPECT_TRUE(sent.empty());
}

namespace {
struct CodeLoadTest : AdsLogTest {
    std::set<std::string> answered;
    std::set<std::string> failing;

    /// Answers every unit load the bridges saw: a load, or a failure for the failing units.
    void Answer() {
        // A fixed number of rounds, because answering one load can start the next one, which only
        // a later round sees. Thirty frames of 1/64 come to about 0.47 seconds.
        for (int round = 0; round < 30; ++round) {
            engine.Step(kFrame);
            Drain();
            for (auto& [platform, made] : platforms) {
                // Looping by index reads the size anew each time, so a client created while
                // answering is reached too.
                for (std::size_t i = 0; i < made->made.size(); ++i) {
                    auto* client = dynamic_cast<BaseAdClient*>(made->made[i].get());
                    for (const auto& call : BridgeOf(*client).Calls()) {
                        // The bridge records calls as text. "Load m-hi" passes this test, and
                        // dropping its first five characters leaves the unit "m-hi".
                        if (call.rfind("Load ", 0) != 0) {
                            continue;
                        }
                        std::string unit = call.substr(5);
                        std::string key =
                            std::to_string(static_cast<int>(platform)) + "/" + std::to_string(i) + "/" + unit;
                        // The call list keeps old entries, so each load would be answered again
                        // every round without this set. The client's index is in the key, so one
                        // unit loaded through two clients gets two answers, while a repeat on the
                        // same client gets none.
                        if (!answered.insert(key).second) {
                            continue;
                        }
                        if (failing.count(unit)) {
                            client->OnAdFailedToLoad(unit, std::string(R"({"code":3,"message":"no fill"})"));
                        } else {
                            client->OnAdLoaded(unit, std::any());
                        }
                    }
                }
            }
            // Lets the effects of the answers run on the main thread before the next round looks
            // for new loads.
            Drain();
        }
    }
};
} // namespace

// Runs the same four units under five controller codes. All units fill, and under each code the
// one worth 5.0 must win.
TEST_F(CodeLoadTest, AControllerOfEveryCodeLoadsEndToEnd) {
    struct Case {
        std::int32_t code;
        double winner;
    };
    // m-hi is MAX's upper tier, m-def its default unit; a AdMob, f Facebook bidding.
    for (const Case& c : {Case{1025, 5.0}, Case{1026, 5.0}, Case{1028, 5.0}, Case{1030, 5.0}, Case{1032, 5.0}}) {
        SCOPED_TRACE(c.code);
        // Has to go together with the clients: their indices restart at 0, so keys left from the
        // previous code would match the new loads, which would then never be answered.
        answered.clear();
        for (auto& [platform, made] : platforms) {
            made->made.clear();
        }
        bridges.clear();
        MediationApiImpl realApi(&LogicProducers::ProvideLogic);
        MediationController controller;
        controller.app_placement_id = "27245";
        controller.concurrent = c.code;
        controller.conf_id = "c" + std::to_string(c.code);
        controller.ad = {loadtest::Unit(50027, "m-hi", 5.0f, 0), loadtest::Unit(50002, "a", 2.0f, 1),
                         loadtest::Unit(50001, "f", 1.0f, 2), loadtest::Unit(50027, "m-def", 1.0f, 3)};
        AdsGlobalConfig global;
        global.cs_id_value = {{"m-hi", "5"}};
        realApi.SetSessionData(std::vector<MediationController>{controller}, global);
        auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", realApi);
        std::vector<SessionResult> results;
        realApi.LoadInterstitial(req, nullptr, [&](const SessionResult& result) { results.push_back(result); });
        SettleDatabase(); // 1026 and 1028 first wait for their floor price from the fill history
        Answer();
        // Exactly one result: the session callback must neither be missing nor come twice, however
        // many units filled.
        ASSERT_EQ(results.size(), 1u);
        ASSERT_TRUE(results[0].Success);
        EXPECT_DOUBLE_EQ(results[0].GetResult()->GetValue(), c.winner);
        // The refresh state is static and not tied to `realApi`, so a refresh still running would
        // reach into the next pass.
        ASSERT_TRUE(engine.MainQueue().DrainUntil([] { return !MediationConfigManager::IsRefreshing(); }));
        Drain();
        SettleDatabase();
    }
    Flush();
    EXPECT_FALSE(Named("adslog_request").empty());
}

// Follows one ad from load to click. Only MAX units are configured, so the winner comes from the
// ladder.
TEST_F(CodeLoadTest, TheMaxLadderWinnerReportsItsClimbAndAClickBeforeItsImpression) {
    MediationApiImpl realApi(&LogicProducers::ProvideLogic);
    MediationController controller;
    controller.app_placement_id = "27245";
    controller.concurrent = 1025;
    controller.ad = {loadtest::Unit(50027, "m-hi", 5.0f, 0), loadtest::Unit(50027, "m-def", 1.0f, 1)};
    AdsGlobalConfig global;
    global.cs_id_value = {{"m-hi", "5"}};
    realApi.SetSessionData(std::vector<MediationController>{controller}, global);
    auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", realApi);
    std::vector<SessionResult> results;
    realApi.LoadInterstitial(req, nullptr, [&](const SessionResult& result) { results.push_back(result); });
    Answer();
    ASSERT_EQ(results.size(), 1u);
    auto winner = std::dynamic_pointer_cast<OnceFullScreenAd>(results[0].GetResult());
    ASSERT_TRUE(winner);
    // This is the climb that the impression event below reports as `upward` 4.
    EXPECT_EQ(winner->ExtraData().MaxAdImpressionType4CsMax, MaxAdImpressionType4CsMax::UpwardSuccess);
    ASSERT_TRUE(engine.MainQueue().DrainUntil([] { return !MediationConfigManager::IsRefreshing(); }));
    Flush();
    // Flushing first matters: load events still queued would otherwise be sent after the clear and
    // mix with those of the show.
    sent.clear();

    winner->Show("victory");
    auto* client = dynamic_cast<BaseAdClient*>(&winner->Client());
    ASSERT_NE(client, nullptr);
    // The click comes first on purpose. With no impression to measure from, its `duration` is -1.
    client->OnAdClicked("m-hi");
    // Draining between the two callbacks has the click handled before the impression arrives.
    Drain();
    client->OnAdImpression("m-hi");
    Drain();
    Flush();
    auto clicks = Named("adslog_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Int("duration"), -1);
    EXPECT_EQ(clicks[0].Text("scene"), "victory");
    auto impressions = Named("adslog_imp");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].Int("upward"), 4);
    EXPECT_EQ(impressions[0].Text("scene"), "victory");
    ASSERT_NE(impressions[0].Find("filled_value"), nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(impressions[0].Find("filled_value")->Value), 5.0);
    // The impression names the unit that won, not the ladder's default unit.
    EXPECT_EQ(impressions[0].Text("sdk_unit_id"), "m-hi");
    EXPECT_EQ(impressions[0].Find("request_type"), nullptr); // 1025 writes no request type
    SettleDatabase();
}
