/*
 * Checks how a load finds its controller, opens a session and afterwards refreshes the
 * configuration, along with the values that travel with it: request parameters, scenes, result
 * events and errors. A load goes through the api to a scripted session, which only stores its
 * callbacks, so the test decides when and how it ends. The refresh fetches its answer from a local
 * HTTP server, and its result is applied when the main queue is drained. A test that starts a
 * refresh has to wait for its event before the api it belongs to goes away.
 */
#include "../LoadFixture.h"
#include "../LoopbackServer.h"
#include "engine/platform/AdsPrefsStandIn.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationConfigManager.h"

#include <regex>

using namespace loadtest;

namespace {

// Session that never finishes by itself: Open stores the two callbacks, and a test calls them to
// play the outcome it wants.
class ScriptedSession final : public ISession {
public:
    // Inside the initializer the argument `logic` is the parameter, which shadows the member of
    // the same name.
    explicit ScriptedSession(std::shared_ptr<IControllerLogic> logic) : logic(std::move(logic)) {}
    void Open(std::function<void(const AdPtr&)> singleLoaded,
              std::function<void(const SessionResult&)> callback) override {
        onSingle = std::move(singleLoaded);
        onResult = std::move(callback);
        opened = true;
    }
    void PopOptimalAdNow() override {}
    // Stays true, unlike the empty popper of a refused load, so the two can be told apart.
    bool Waiting() override { return true; }

    std::shared_ptr<IControllerLogic> logic;
    std::function<void(const AdPtr&)> onSingle;
    std::function<void(const SessionResult&)> onResult;
    bool opened = false;
};

// Fixture that adds a configuration server, recorded events and scripted sessions to the load
// tests' base.
struct MediationApiTest : LoadTest {
    std::vector<std::pair<std::string, std::vector<Kelvra::EventParameter>>> events;
    std::vector<std::shared_ptr<ScriptedSession>> sessions;
    LoopbackServer server;
    // Counted by the server's handler; the tests read it after the event of the finished refresh
    // has arrived.
    int served = 0;

    MediationApiTest() {
        engine::AdsPrefsStandIn::Register();
        // The served unit is called "new" and the country is TH, so a test can tell a refreshed
        // configuration from the one it set itself.
        server.Route("/Api/getConfigList", [this](const httplib::Request&, httplib::Response& response) {
            ++served;
            response.set_content(
                R"({"status":"ok","data":{"ip_country":"TH","controller":[{"app_placement_id":"27245",)"
                R"("concurrent":1026,"ad":[{"platform_id":50027,"placement_id":"new"}]}]}})",
                "application/json");
        });
        server.Start();
        MediationServiceSettings settings;
        // The address is read after the server has started, and the settings are in place before a
        // test can load anything.
        settings.BaseAddress = server.BaseAddress();
        MediationConfigManager::SetSettings(settings);

        FormatServices& services = FormatServices::Get();
        services.SendEvent = [this](std::string name, std::vector<Kelvra::EventParameter> parameters) {
            events.emplace_back(std::move(name), std::move(parameters));
        };
        services.CreateRequestTransformer = [this](const std::shared_ptr<RequestParameter>&) { return transformer; };
        services.CreateSession = [this](const std::shared_ptr<IControllerLogic>& made) {
            auto session = std::make_shared<ScriptedSession>(made);
            // The same session is kept here and handed to the api, so calling its callbacks from a
            // test reaches the code that opened it.
            sessions.push_back(session);
            return session;
        };
    }
    ~MediationApiTest() override {
        // Queued work runs while the server is still up and the members it captures still exist.
        Drain();
        server.Stop();
    }
    // Makes an api without any session data, so each test chooses its own controllers. The factory
    // captures nothing and so does not tie the api to this fixture. Its cast is unchecked and
    // relies on the CreateRequestTransformer hook above, which hands out the scripted transformer.
    MediationApiImpl MakeApi() {
        MediationApiImpl made([](const std::shared_ptr<RequestParameter>& r,
                                 const std::shared_ptr<IRequestTransformer>& t) -> std::shared_ptr<IControllerLogic> {
            return std::make_shared<FakeLogic>(r, std::static_pointer_cast<ScriptedTransformer>(t));
        });
        return made;
    }
    // A value that is not a string becomes "#", so the measured load time can be compared by its
    // place alone.
    static std::string Text(const Kelvra::EventParameter& p) {
        if (const auto* text = std::get_if<std::string>(&p.Value)) {
            return p.Key + "=" + *text;
        }
        return p.Key + "=#";
    }
    // Needs at least one recorded event, because back() on an empty vector is undefined.
    std::vector<std::string> LastEvent() {
        std::vector<std::string> texts;
        for (const auto& p : events.back().second) {
            texts.push_back(Text(p));
        }
        return texts;
    }
};

} // namespace

TEST_F(MediationApiTest, APlacementWithoutAControllerFailsWith20000BeforeTheCallReturns) {
    MediationApiImpl empty = MakeApi();
    // The request looks up its controller in the api when it is made, so here it carries an empty
    // one.
    auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27245", empty);
    std::vector<std::string> outcomes;
    auto popper = empty.LoadInterstitial(req, nullptr, [&](const SessionResult& result) {
        outcomes.push_back(std::to_string(result.GetError()->GetCode()) + " " + result.GetError()->GetMessage());
    });
    // No drain comes before this check, so the failure must have been reported inside
    // LoadInterstitial. No session was created for it either.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"20000 NoMatchedController"}));
    EXPECT_EQ(popper, EmptyAdPopper::Instance());
    EXPECT_FALSE(popper->Waiting());
    EXPECT_TRUE(sessions.empty());

    auto banner = std::make_shared<BannerRequestParameter>(ADStyle::Banner, "s", "nope", api);
    api.LoadBanner(banner, [&](const SessionResult& result) { outcomes.push_back(std::to_string(result.Success)); });
    // Success is written as a number, so "0" is a failure; the banner path refuses an unknown
    // placement in the same way.
    EXPECT_EQ(outcomes.back(), "0");
}

TEST_F(MediationApiTest, ALoadOpensItsSessionAndRefreshesAfterwardsWhenDue) {
    MediationApiImpl refreshing = MakeApi();
    MediationController controller;
    controller.app_placement_id = "27245";
    controller.ad = {Unit(50002, "old", 1.0f)};
    refreshing.SetSessionData(std::vector<MediationController>{controller}, {});
    // The request takes its copy of the controller at this point, which is why the refresh below
    // cannot change the running load.
    auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27245", refreshing);
    std::vector<double> singles;
    auto popper = refreshing.LoadReward(
        req, [&](const AdPtr& ad) { singles.push_back(ad->GetValue()); }, nullptr);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions[0]->opened);
    // The popper given to the caller is the session itself, not a wrapper around it.
    EXPECT_EQ(popper, sessions[0]);
    EXPECT_EQ(sessions[0]->logic->ReqParam(), req);
    EXPECT_TRUE(MediationConfigManager::IsRefreshing()); // due: no refresh has succeeded yet

    // The answer comes from a worker, so the queue is pumped until the event arrives; by then the
    // new configuration has been applied.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !events.empty(); }));
    EXPECT_EQ(served, 1);
    // The new configuration is in force for new loads; the running one kept its copy.
    EXPECT_EQ(refreshing.FindControllerForPlacementId("27245").ad[0].placement_id, "new");
    EXPECT_EQ(req->Controller.ad[0].placement_id, "old");
    EXPECT_EQ(events.back().first, "lib_ad_config_result");
    auto texts = LastEvent();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "load_time=#");
    EXPECT_EQ(texts[1], "firstSend=true");
    EXPECT_EQ(texts[2], "isSuccess=true");
    EXPECT_EQ(texts[3], "cc=TH");

    // Not due any more: the next load starts no refresh.
    auto second = std::make_shared<RequestParameter>(ADStyle::Reward, "s", "27245", refreshing);
    // Both callbacks may be null.
    refreshing.LoadReward(second, nullptr, nullptr);
    EXPECT_FALSE(MediationConfigManager::IsRefreshing());
    EXPECT_EQ(served, 1);
}

TEST_F(MediationApiTest, ConfigResultEventParameters) {
    ResponseData noCountry;
    // Without a country there is no cc parameter, and the empty reason is left out too.
    MediationApiImpl::SendAdConfigStatistical(noCountry, 12, "");
    EXPECT_EQ(LastEvent(), (std::vector<std::string>{"load_time=#", "firstSend=true", "isSuccess=true"}));
    // Without a response the event reports a failure, and a reason of 120 characters is cut to its
    // first 99.
    MediationApiImpl::SendAdConfigStatistical(std::nullopt, 5, std::string(120, 'r'));
    EXPECT_EQ(LastEvent(), (std::vector<std::string>{"load_time=#", "firstSend=false", "isSuccess=false",
                                                     "reason=" + std::string(99, 'r')}));
    MediationApiImpl::SendAdConfigStatistical(std::nullopt, 5, "");
    EXPECT_EQ(LastEvent(), (std::vector<std::string>{"load_time=#", "firstSend=false", "isSuccess=false"}));
    // Read as a 64-bit integer, since the text form hides numbers; std::get throws if another type
    // is stored.
    EXPECT_EQ(std::get<std::int64_t>(events.back().second[0].Value), 5);
    // Once per device: a later start still says false.
    engine::AdsPrefsStandIn::Register();
    // The text "null" is an ordinary reason and is sent; only an empty one is left out.
    MediationApiImpl::SendAdConfigStatistical(std::nullopt, 5, "null");
    EXPECT_EQ(LastEvent()[1], "firstSend=false");
    EXPECT_EQ(LastEvent()[3], "reason=null");
}

TEST_F(MediationApiTest, ControllerLookupAndUnitSteps) {
    MediationController first;
    first.app_placement_id = "p";
    first.conf_id = "first";
    first.ad = {Unit(50002, "a", 1), Unit(50027, "b", 2)};
    // The copy has the same placement id as the first, so only conf_id tells which of the two the
    // lookup returned.
    MediationController second = first;
    second.conf_id = "second";
    MediationController other;
    other.app_placement_id = "q";
    other.ad = {Unit(50001, "c", 1)};
    api.SetSessionData(std::vector<MediationController>{first, second, other}, {});
    EXPECT_EQ(api.FindControllerForPlacementId("p").conf_id, "first");
    // The units are numbered from 0 within their controller: "a" gets 0 and "b" gets 1, and "c" in
    // the other controller starts at 0 again.
    EXPECT_EQ(api.FindControllerForPlacementId("p").ad[1].Index, 1);
    EXPECT_EQ(api.FindControllerForPlacementId("q").ad[0].Index, 0); // steps restart per controller
    // An unknown placement gives an empty controller rather than an error, so callers check its
    // fields.
    EXPECT_TRUE(api.FindControllerForPlacementId("none").app_placement_id.empty());
    EXPECT_EQ(api.FindAppKeyForPlatform(50027), std::optional<std::string>("app-b"));
    EXPECT_EQ(api.FindAppKeyForPlatform(50030), std::nullopt);

    // Setting no controllers discards the earlier ones instead of keeping them.
    api.SetSessionData(std::nullopt, {});
    EXPECT_TRUE(api.FindControllerForPlacementId("p").ad.empty());

    // When set, the provider answers the lookup in place of the session data, which is empty by
    // now. Its units are numbered as well: both are made with 7, and the second comes out as 1.
    api.TestMediationControllerProvider = [](const std::string& id) {
        MediationController c;
        c.app_placement_id = id;
        c.ad = {Unit(50002, "x", 1, 7), Unit(50002, "y", 1, 7)};
        return c;
    };
    EXPECT_EQ(api.FindControllerForPlacementId("z").ad[1].Index, 1);
}

TEST_F(MediationApiTest, RequestParametersAndScenes) {
    auto user = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
    EXPECT_TRUE(std::regex_match(user->RequestKey, std::regex("^[0-9A-F]{32}$")));
    EXPECT_EQ(user->GetScene(), "cache");
    // The scene's own name is used only when CallByUser holds the bool `true`; otherwise the load
    // counts as one made for the cache.
    std::map<std::string, std::any> extras{{"CallByUser", true}};
    user->MergeExtraParams(&extras);
    EXPECT_EQ(user->GetScene(), "victory");
    // The text "true" is not a bool, so the scene falls back to "cache" although the earlier merge
    // had set it.
    std::map<std::string, std::any> notBool{{"CallByUser", std::string("true")}};
    user->MergeExtraParams(&notBool);
    EXPECT_EQ(user->GetScene(), "cache");
    user->MergeExtraParams(nullptr);
    EXPECT_EQ(user->GetScene(), "cache");
    EXPECT_EQ(BannerRequestParameter(ADStyle::Banner, "home", "27246", api).GetScene(), "cache");

    // With the time, the package name and the number fixed, the key must come out the same, which
    // pins the way it is computed.
    EXPECT_EQ(DefaultRequestKeyGenerator::KeyOf(1767225600000, "com.bubble.shooter", 42),
              "75A9504F2456B14B451A9650EB9BAE76");
    // The limit is 600 density-independent pixels, so 600 * 320 / 160 = 1200 and 600 * 480 / 160 =
    // 1800. The second screen fails on its 1080 side, although its 2400 side would pass.
    EXPECT_TRUE(DefaultDeviceRecognizer::IsPad(1536, 2048, 320));  // 1200 px needed
    EXPECT_FALSE(DefaultDeviceRecognizer::IsPad(1080, 2400, 480)); // 1800 px needed
}

TEST_F(MediationApiTest, OutcomeLinesAndErrorValues) {
    // The outcome lines are checked in the log, so logging has to be on whatever the default is.
    L::ForceShowLog();
    auto ad = std::make_shared<FakeAd>(2.5, Param(Unit(50002, "a", 1.0f, 0)), request);
    MediationApiImpl loader = MakeApi();
    // The controller has no units, but its placement matches, and that is enough for a session to
    // be opened.
    MediationController controller;
    controller.app_placement_id = "27245";
    loader.SetSessionData(std::vector<MediationController>{controller}, {});
    auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "s", "27245", loader);
    loader.LoadInterstitial(req, nullptr, nullptr);
    // Both outcomes are played on one session, and the lines appear even though the load was given
    // no callbacks.
    sessions.back()->onResult(SessionResult::WithSuccess(ad, req));
    sessions.back()->onResult(SessionResult::WithFailed(MediationError::ByAllPlatformFailed, req));
    bool loaded = false;
    bool failed = false;
    for (const auto& line : log.MediationLines()) {
        // rfind with position 0 only matches at the start of the line, so it serves as a prefix
        // test.
        loaded = loaded || line.message.rfind("Out: ==> onAdLoaded # {", 0) == 0;
        failed = failed || (line.message.rfind("Out: ==> onAdFailedToLoad # {", 0) == 0 &&
                            line.message.find("Error=[30000:<ByAllPlatformFailed>]") != std::string::npos);
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(failed);

    EXPECT_EQ(SimpleErrorClient(MediationError::ByCancelRequested).ToString(), "40000:<ByCancelRequested>");
    // A number outside the known errors becomes its own message.
    EXPECT_EQ(SimpleErrorClient(static_cast<MediationError>(777)).GetMessage(), "777");
    EXPECT_EQ(AdErrorClient(std::string_view(R"({"code":3,"message":"No fill"})")).ToString(),
              "code: 3, message: No fill");
    // JSON without a code gives 0, whereas plain text, an unrelated type or an empty value gives
    // -1 below.
    EXPECT_EQ(AdErrorClient(std::string_view(R"({"message":"x"})")).GetCode(), 0);
    auto fromText = AdErrorClient::From(std::any(std::string("timeout")));
    EXPECT_EQ(fromText->GetCode(), -1);
    EXPECT_EQ(fromText->GetMessage(), "timeout");
    auto fromNumber = AdErrorClient::From(std::any(42));
    EXPECT_EQ(fromNumber->GetCode(), -1);
    EXPECT_FALSE(fromNumber->GetMessage().empty());
    // An error that is already wrapped keeps its own code, 40001, instead of becoming -1.
    auto fromError = AdErrorClient::From(std::any(SimpleErrorClient::Make(MediationError::ByTimeout)));
    EXPECT_EQ(fromError->GetCode(), 40001);
    EXPECT_EQ(AdErrorClient::From(std::any())->GetCode(), -1);
    // The load started a refresh of `loader`'s configuration: let it end while `loader` lives.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return !events.empty(); }));
}
