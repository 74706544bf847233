/*
 * Runs load sessions from the choice of a request type up to the final callback. FormatPlatform
 * supplies clients of set kinds, and the transformers turn an ad parameter into a request that
 * fits the client. StubLogic lets a test raise single ads and results by hand, so what a session
 * adds around its logic can be seen alone: the waiting flag, the dispatch source, the win notice
 * and the thread of the start. The last test replaces the stub with the real producer and takes
 * two units from load to winner.
 */
#include "mediation/formats/Sessions.h"

#include "FormatsFixture.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/requests/ControllerLogics.h"
#include "mediation/formats/Install.h"
#include "mediation/formats/TypedRequests.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

using namespace formatstest;

namespace {

// A power of two, so the step is exact in binary and repeated frames add no rounding error.
constexpr double kFrame = 1.0 / 64;

/// A network whose per-format factories the test sets; counts every client asked for.
class FormatPlatform final : public IFormatPlatformClient {
public:
    explicit FormatPlatform(Core::Platform platform) : m_platform(platform) {}
    // While this is empty the network answers with null clients.
    std::function<std::shared_ptr<IAccessProtocol>(ADStyle, bool mrec)> make;
    // Holds shared ownership, so a test can still inspect a client after the request that used it
    // is gone.
    std::vector<std::shared_ptr<IAccessProtocol>> made;
    int asked = 0;

    Core::Platform Platform() const override { return m_platform; }
    void Initialize(const PlatformInfo&, std::function<void(bool)>) override {}
    std::string GetTestUnitId(ADStyle, std::string_view) const override { return "test-unit"; }
    std::string RetrieveAdClientClassName(ADStyle) const override { return "Client"; }
    std::string ToString() const override { return "FormatPlatform"; }
    std::shared_ptr<IAccessProtocol> CreateBannerClient() override { return Made(ADStyle::Banner, false); }
    // An MREC has no style of its own: it is asked for as a banner, and the flag alone tells the
    // two apart.
    std::shared_ptr<IAccessProtocol> CreateMRecClient() override { return Made(ADStyle::Banner, true); }
    std::shared_ptr<IAccessProtocol> CreateInterstitialClient() override { return Made(ADStyle::Interstitial, false); }
    std::shared_ptr<IAccessProtocol> CreateRewardClient() override { return Made(ADStyle::Reward, false); }

private:
    // The count rises before the factory runs and includes requests that end in null, while made
    // holds real clients only. A test can thus prove that no client was even asked for.
    std::shared_ptr<IAccessProtocol> Made(ADStyle style, bool mrec) {
        ++asked;
        auto client = make ? make(style, mrec) : nullptr;
        if (client) {
            made.push_back(client);
        }
        return client;
    }
    Core::Platform m_platform;
};

/// A logic the test raises by hand.
class StubLogic final : public IControllerLogic {
public:
    explicit StubLogic(std::shared_ptr<RequestParameter> request) : m_request(std::move(request)) {}
    runtime::HandlerList<const AdPtr&> single;
    runtime::HandlerList<const SessionResult&> result;
    int started = 0, stopped = 0;
    // Recorded in Start, so a test can tell on which thread the session launched its logic.
    std::thread::id startedOn;

    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_request; }
    const std::shared_ptr<IRequestTransformer>& ReqTransformer() const override { return m_transformer; }
    const std::shared_ptr<CancelToken>& Cancellation() const override { return m_cancel; }
    int AddOnSingleLoadedEvent(std::function<void(const AdPtr&)> h) override { return single.Add(std::move(h)); }
    void RemoveOnSingleLoadedEvent(int id) override { single.Remove(id); }
    int AddOnResultEvent(std::function<void(const SessionResult&)> h) override { return result.Add(std::move(h)); }
    void RemoveOnResultEvent(int id) override { result.Remove(id); }
    void Start() override {
        ++started;
        startedOn = std::this_thread::get_id();
    }
    void Stop() override { ++stopped; }
    void Finish(const SessionResult& r) {
        // The handlers must run before they are cleared, or the result would reach nobody.
        result.Raise(r);
        result.Clear(); // as the real logic does, so the session is let go
        single.Clear();
    }

private:
    std::shared_ptr<RequestParameter> m_request;
    // Never assigned, so ReqTransformer returns null. Sessions driven by this stub have to manage
    // without it.
    std::shared_ptr<IRequestTransformer> m_transformer;
    std::shared_ptr<CancelToken> m_cancel = CancelToken::Create();
};

struct SessionTest : FormatsTest {
    std::map<Core::Platform, FormatPlatform*> platforms; ///< owned by the network registry

    SessionTest() {
        FormatServices& services = FormatServices::Get();
        // Set before Formats::Install and still in use after it, since the tests find their
        // networks in platforms. The function captures this fixture, so it must not be called once
        // the fixture is gone.
        services.CreatePlatformClient = [this](Core::Platform p) {
            auto platform = std::make_unique<FormatPlatform>(p);
            platform->make = [p](ADStyle style, bool) -> std::shared_ptr<IAccessProtocol> {
                // Applovin gets the single-ad kinds for reward and banner, with MRECs counted as
                // banners. Its interstitials fall through to the Times client at the end, like
                // those of the other networks except Aps, which has no client for any style.
                if (p == Core::Platform::Applovin && style == ADStyle::Reward) {
                    return std::make_shared<JsonSingleFullScreenClient>();
                }
                if (p == Core::Platform::Applovin && style == ADStyle::Banner) {
                    return std::make_shared<SingleBannerClient>();
                }
                if (p == Core::Platform::Aps) {
                    return nullptr;
                }
                if (style == ADStyle::Banner) {
                    return std::make_shared<TimesBannerClient>();
                }
                return std::make_shared<TimesFullScreenClient>();
            };
            // The raw pointer has to be stored before the unique_ptr is returned, because
            // ownership leaves this function with it.
            platforms[p] = platform.get();
            return platform;
        };
        Formats::Install();
        LogicServices::ResetForTests(); // the sessions run without the logic services the install filled
    }

    std::shared_ptr<AdParameter> Adp(Core::Platform platform, const std::string& id, float ecpm = 1.0f) {
        auto unit = loadtest::Unit(static_cast<std::int32_t>(platform), id, ecpm);
        // Asking the registry for the client is also what puts the network into platforms, so a
        // test must call this before it looks there.
        return std::make_shared<AdParameter>(&PlatformExtension::GetPlatformClient(platform), id, unit);
    }
    std::shared_ptr<BannerRequestParameter> BannerReq(std::optional<ADSize> size) {
        return std::make_shared<BannerRequestParameter>(ADStyle::Banner, "home", "27246", api, ADPosition::Bottom,
                                                        size);
    }
    // Builds a full-screen ad by way of a real request, so that the win notice has a client and a
    // bridge to reach. That client's bridge is the newest one, which lets tests find it with
    // bridges.back().
    std::shared_ptr<OnceFullScreenAd> RealAd(Core::Platform platform, double value) {
        auto client = Make<TimesFullScreenClient>(ADStyle::Interstitial, platform);
        auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
        auto unitRequest = OnceFullScreenRequest::Create(client, req, Adp(platform, "w"), nullptr);
        return std::make_shared<OnceFullScreenAd>(unitRequest, client, value);
    }
};

std::string Message(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    // An empty text means that nothing was thrown, so comparing with a non-empty message also
    // proves that the call failed.
    return "";
}

} // namespace

TEST_F(SessionTest, TheTransformerWrapsEachNetworksClientByItsKind) {
    auto rewarded = std::make_shared<RequestParameter>(ADStyle::Reward, "victory", "27247", api);
    FullScreenRequestTransformer transformer(rewarded);
    // Three answers from one transformer: Applovin's reward client gives the single kind, Admob's
    // gives the once kind, and a network without a client gives an EmptyRequest. A parameter with
    // no platform at all ends the same way, so the caller gets a request object in each case.
    auto single = transformer.ToRequest(Adp(Core::Platform::Applovin, "m1"), nullptr);
    auto once = transformer.ToRequest(Adp(Core::Platform::Admob, "a1"), nullptr);
    auto none = transformer.ToRequest(Adp(Core::Platform::Aps, "p1"), nullptr);
    auto noPlatform =
        transformer.ToRequest(std::make_shared<AdParameter>(nullptr, "x", loadtest::Unit(50002, "x", 1)), nullptr);
    EXPECT_NE(dynamic_cast<SingleFullScreenRequest*>(single.get()), nullptr);
    EXPECT_NE(dynamic_cast<OnceFullScreenRequest*>(once.get()), nullptr);
    EXPECT_NE(dynamic_cast<EmptyRequest*>(none.get()), nullptr);
    EXPECT_NE(dynamic_cast<EmptyRequest*>(noPlatform.get()), nullptr);
    // Each client is bound to the load's format and its unit's network.
    auto* client = dynamic_cast<BaseAdClient*>(platforms[Core::Platform::Admob]->made.at(0).get());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->AdStyle(), ADStyle::Reward);
    EXPECT_EQ(client->Platform(), Core::Platform::Admob);
    EXPECT_EQ(BridgeOf(*client).Calls().at(0), "OnInit 2");
}

TEST_F(SessionTest, TransformersRefuseAFormatOrSizeTheyCannotLoadBeforeMakingAClient) {
    auto bannerStyle = std::make_shared<RequestParameter>(ADStyle::Banner, "home", "27246", api);
    auto adp = Adp(Core::Platform::Admob, "a1");
    EXPECT_EQ(Message([&] { FullScreenRequestTransformer(bannerStyle).ToRequest(adp, nullptr); }),
              "Do not support Banner");
    // A missing size prints as nothing, so the message stops after "support ".
    EXPECT_EQ(Message([&] { BannerRequestTransformer(BannerReq(std::nullopt)).ToRequest(adp, nullptr); }),
              "Do not support ");
    // Searching backwards from position 0 matches at the start only, so this is a prefix check
    // that leaves the printed form of the adaptive size open. If nothing were thrown, the empty
    // message would give npos and fail.
    EXPECT_EQ(Message([&] {
                  BannerRequestTransformer(BannerReq(ADSize::CreateAnchoredAdaptiveAdSize(360, Orientation::Portrait)))
                      .ToRequest(adp, nullptr);
              }).rfind("Do not support ", 0),
              0u);
    // Three refusals and still no client asked for: the check of style or size comes first, so a
    // load that cannot work creates nothing on the network's side.
    EXPECT_EQ(platforms[Core::Platform::Admob]->asked, 0);

    for (const ADSize& size : {ADSize::Banner, ADSize::LeaderBoard, ADSize::MediumRectangle}) {
        auto request = BannerRequestTransformer(BannerReq(size)).ToRequest(adp, nullptr);
        EXPECT_NE(dynamic_cast<OnceBannerRequest*>(request.get()), nullptr);
    }
    // The size is accepted on the same terms for Applovin, but the kind of its client turns the
    // result into a single-banner request.
    auto max = BannerRequestTransformer(BannerReq(ADSize::MediumRectangle))
                   .ToRequest(Adp(Core::Platform::Applovin, "m"), nullptr);
    EXPECT_NE(dynamic_cast<SingleBannerRequest*>(max.get()), nullptr);
}

TEST_F(SessionTest, TheFullScreenResultStepClearsWaitingMarksTheWinnerThenCallsBack) {
    auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
    auto logic = std::make_shared<StubLogic>(req);
    auto session = FullScreenSession::Create(logic);
    EXPECT_FALSE(session->Waiting());
    std::vector<AdPtr> singles;
    // This starts at the opposite of the expected value, so a callback that never runs cannot pass
    // for a correct one.
    bool waitingAtCallback = true;
    DispatchSource sourceAtCallback = DispatchSource::Unknown;
    int callbacks = 0;
    // The first handler receives ads as they load, the second the final result. Both values are
    // sampled inside the second one, because the order is the point: the flag must be down and the
    // winner marked before user code runs.
    session->Open([&](const AdPtr& ad) { singles.push_back(ad); },
                  [&](const SessionResult& result) {
                      ++callbacks;
                      waitingAtCallback = session->Waiting();
                      if (auto ad = std::dynamic_pointer_cast<MediationAd>(result.GetResult())) {
                          sourceAtCallback = ad->DispatchSource();
                      }
                  });
    EXPECT_EQ(logic->started, 1);
    EXPECT_TRUE(session->Waiting());
    auto ad = RealAd(Core::Platform::Facebook, 2.0);
    logic->single.Raise(ad);
    ASSERT_EQ(singles.size(), 1u);
    logic->Finish(SessionResult::WithSuccess(ad, req));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(waitingAtCallback);
    EXPECT_EQ(sourceAtCallback, DispatchSource::Result);
    // The newest bridge belongs to the client behind this ad, so "Win" shows that the winning
    // network was told.
    auto calls = bridges.back()->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Win"), calls.end());

    // A failure and a success without an ad still call back and touch no ad.
    for (const SessionResult& result :
         {SessionResult::WithFailed(30000, req), SessionResult::WithSuccess(nullptr, req)}) {
        auto other = std::make_shared<StubLogic>(req);
        auto s = FullScreenSession::Create(other);
        int got = 0;
        // A null handler for single ads is allowed.
        s->Open(nullptr, [&](const SessionResult&) { ++got; });
        // Popping early stops the logic and ends the waiting at once, without calling back by
        // itself. The result that arrives later still reaches the callback, exactly once.
        s->PopOptimalAdNow();
        EXPECT_EQ(other->stopped, 1);
        EXPECT_FALSE(s->Waiting());
        other->Finish(result);
        EXPECT_EQ(got, 1);
        EXPECT_FALSE(s->Waiting());
    }
}

TEST_F(SessionTest, ABannerSessionNeverRelaysSingleAdsAndKeepsTheDispatchSource) {
    auto req = BannerReq(ADSize::Banner);
    auto logic = std::make_shared<StubLogic>(req);
    auto session = BannerSession::Create(logic);
    int singles = 0, callbacks = 0;
    // Added straight to the session's event, so the silence checked below is not merely due to the
    // null handler given to Open.
    session->OnSingleLoadedEvent.Add([&](const AdPtr&) { ++singles; });
    session->Open(nullptr, [&](const SessionResult&) { ++callbacks; });
    auto ad = RealAd(Core::Platform::Facebook, 1.0);
    logic->single.Raise(ad);
    logic->Finish(SessionResult::WithSuccess(ad, req));
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(callbacks, 1);
    // Unlike the full-screen session, this one leaves the source at Unknown, yet the winner's
    // network still gets its "Win".
    EXPECT_EQ(ad->DispatchSource(), DispatchSource::Unknown);
    auto calls = bridges.back()->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Win"), calls.end());
}

TEST_F(SessionTest, OpenFromAWorkerReturnsAtOnceAndTheLogicStartsOnTheMainThread) {
    auto req = std::make_shared<RequestParameter>(ADStyle::Reward, "victory", "27247", api);
    auto logic = std::make_shared<StubLogic>(req);
    auto session = FullScreenSession::Create(logic);
    // The join returns while the logic has not started, so Open has only queued the start. Drain
    // then runs it on this thread, and the recorded thread id confirms that.
    std::thread([&] { session->Open(); }).join();
    EXPECT_EQ(logic->started, 0);
    Drain();
    EXPECT_EQ(logic->started, 1);
    EXPECT_EQ(logic->startedOn, std::this_thread::get_id());
    EXPECT_TRUE(session->Waiting());
    // Ends the load so that the logic clears its handlers and lets go of the session.
    logic->Finish(SessionResult::WithFailed(30001, req));
}

TEST_F(SessionTest, AnInterstitialLoadOfA1024ControllerEndsWithItsWinner) {
    // The producer is passed in directly, since the fixture has reset the logic services that
    // Install filled.
    MediationApiImpl realApi(&LogicProducers::ProvideLogic);
    MediationController controller;
    // Must equal the placement id of the request below, as that is how the load finds its
    // controller.
    controller.app_placement_id = "27245";
    controller.concurrent = 1024;
    // The two units differ in price, 2.0 for Admob's "a" and 1.0 for Facebook's "f", so the
    // winner's value also tells which unit won.
    controller.ad = {loadtest::Unit(50002, "a", 2.0f), loadtest::Unit(50001, "f", 1.0f)};
    realApi.SetSessionData(std::vector<MediationController>{controller}, {});
    auto req = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", realApi);
    std::vector<AdPtr> singles;
    std::vector<SessionResult> results;
    auto popper = realApi.LoadInterstitial(
        req, [&](const AdPtr& ad) { singles.push_back(ad); },
        [&](const SessionResult& result) { results.push_back(result); });
    ASSERT_TRUE(popper->Waiting());
    // One frame and one drain are enough for both networks to be asked: each bridge ends with its
    // own Load call, and neither unit waits for the other's answer.
    engine.Step(kFrame);
    Drain();
    auto* admob = dynamic_cast<TimesFullScreenClient*>(platforms.at(Core::Platform::Admob)->made.at(0).get());
    auto* facebook = dynamic_cast<TimesFullScreenClient*>(platforms.at(Core::Platform::Facebook)->made.at(0).get());
    ASSERT_TRUE(admob && facebook);
    EXPECT_EQ(BridgeOf(*admob).Calls().back(), "Load a");
    EXPECT_EQ(BridgeOf(*facebook).Calls().back(), "Load f");
    // With "f" out first, "a" is the one ad that can win. It is relayed as the one single ad and
    // also returned as the result, which the pointer comparison below confirms.
    facebook->OnAdFailedToLoad("f", std::string(R"({"code":3,"message":"no fill"})"));
    // The payload is empty, so the winner's value of 2.0 comes from the unit's configured price
    // and not from the network.
    admob->OnAdLoaded("a", std::any());
    Drain();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].Success);
    auto winner = std::dynamic_pointer_cast<OnceFullScreenAd>(results[0].GetResult());
    ASSERT_TRUE(winner);
    EXPECT_DOUBLE_EQ(winner->GetValue(), 2.0);
    EXPECT_EQ(winner->DispatchSource(), DispatchSource::Result);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0], results[0].GetResult());
    EXPECT_FALSE(popper->Waiting());
    // The load started a configuration refresh on a worker; it ends into this api, so it must end first.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([] { return !MediationConfigManager::IsRefreshing(); }));
    Drain();
    SettleDatabase();
}
