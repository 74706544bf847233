/*
 * Loads are parked instead of performed. The scripted loaders override the hook where a load would
 * start, store its callbacks with the time, and wait for the test to call Answer, which passes
 * fake ads and a session result back through those callbacks. The base loader's own rules
 * therefore run on results the test chose. Fake ads count the calls made on them and raise events
 * when the test asks. AdRulesTest moves time by stepping the engine, so a load has to be requested
 * before it is answered, and frames decide when timed rules act.
 */
#pragma once

// Scripted full-screen and banner ads, and loaders whose loads the test answers: the loaded-ad
// cache, the loaders and the game's ad rules without any ad client below them.

#include "../engine/MediationFixture.h"
#include "engine/platform/NetworkReachability.h"
#include "mediation/engine/config/MediationConfig.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "mediation/engine/requests/Results.h"
#include "mediation/formats/AdCacheHolder.h"
#include "mediation/formats/AdLoaders.h"
#include "mediation/formats/MediationAds.h"
#include "mediation/formats/PluginManager.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace adrulestest {

using namespace OrvanMediation;

/// A client that takes every call and does nothing.
class NullAccess final : public IAdAccess {
public:
    void SetExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    std::string ToString() const override { return "NullAccess"; }
    void OnInit(const ImmutableConf&) override {}
    void LoadAd(const std::string&, const ADSize&, ADPosition) override {}
    void LoadAd(const std::string&) override {}
    bool IsReady(const std::string&) override { return true; }
    void Show(const std::string&) override {}
    void Hide(const std::string&) override {}
    void Destroy(const std::string&) override {}
};

// A request that is over from the moment it is built. Start and Stop change nothing, so IsFinished
// stays true and IsCanceled stays false even after Stop.
class FixedRequest final : public IRequest {
public:
    FixedRequest(std::shared_ptr<RequestParameter> reqParam, std::shared_ptr<AdParameter> adParam)
        : m_reqParam(std::move(reqParam)), m_adParam(std::move(adParam)) {}
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_reqParam; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return m_adParam; }
    void Start() override {}
    void Stop() override {}
    bool IsCanceled() const override { return false; }
    bool IsFinished() const override { return true; }

private:
    std::shared_ptr<RequestParameter> m_reqParam;
    std::shared_ptr<AdParameter> m_adParam;
};

// Builds the request behind a fake ad. The medium keeps `unit` as its placement id, while the ad
// parameter is given `requestedUnit`, or `unit` when that is empty. With unit "a" and
// requestedUnit "b" the two differ; with "a" and "" both are "a".
inline std::shared_ptr<IRequest> MakeRequest(ADStyle style, Core::Platform platform, const std::string& unit, int step,
                                             const std::string& requestedUnit) {
    PlatformMedium medium;
    medium.platform_id = static_cast<std::int32_t>(platform);
    medium.placement_id = unit;
    medium.Index = step;
    auto adParam = std::make_shared<AdParameter>(nullptr, requestedUnit.empty() ? unit : requestedUnit, medium);
    // Scene and placement are fixed here, so an ad's own request says "test" and "placement"
    // whichever loader receives the ad.
    auto reqParam =
        std::make_shared<RequestParameter>(style, "test", "placement", SorvelMediation::Instance().ApiImpl());
    return std::make_shared<FixedRequest>(std::move(reqParam), std::move(adParam));
}

/// A full-screen ad the test readies, shows, closes and fails.
class FakeFullScreenAd final : public AbsFullScreenAd {
public:
    FakeFullScreenAd(std::shared_ptr<IRequest> request, double value) : AbsFullScreenAd(std::move(request), value) {}

    // The test switches this off to make the ad unready; showing, closing or disposing the ad
    // leaves it as it was.
    bool ready = true;
    // Counts Dispose and Destroy together, so an ad that goes through both reads 2.
    int disposed = 0;
    int shown = 0;

    IAdAccess& Client() const override { return m_access; }
    bool IsReady() const override { return ready; }
    void Dispose() override { ++disposed; }
    void Destroy() override { ++disposed; }
    ErrorEvent& OnAdFailedToShowEvent() override { return m_failed; }
    PlainEvent& OnAdClosedEvent() override { return m_closed; }
    RewardEvent& OnUserEarnedRewardEvent() override { return m_reward; }
    PaidEvent& OnAdPaidEvent() override { return m_paid; }
    PlainEvent& OnAdImpressionEvent() override { return m_impression; }
    PlainEvent& OnAdClickedEvent() override { return m_clicked; }

    // Raises the closed event and nothing else. A rewarded ad that pays out before closing needs
    // Earn first, then Close.
    void Close() { m_closed.Raise(); }
    void Earn() { m_reward.Raise(Reward::KReward()); }
    void FailToShow(std::int32_t code, const std::string& message) {
        m_failed.Raise(std::make_shared<SimpleErrorClient>(code, message));
    }

protected:
    // Only counts. No impression, click or payment follows a show unless the test raises that
    // event itself.
    void ShowImpl(const std::string&) override { ++shown; }

private:
    // Mutable because Client is const yet hands out a non-const reference.
    mutable NullAccess m_access;
    ErrorEvent m_failed;
    PlainEvent m_closed;
    RewardEvent m_reward;
    PaidEvent m_paid;
    PlainEvent m_impression;
    PlainEvent m_clicked;
};

inline std::shared_ptr<FakeFullScreenAd> MakeAd(ADStyle style, double value,
                                                Core::Platform platform = Core::Platform::Admob,
                                                const std::string& unit = "unit", int step = 0,
                                                const std::string& requestedUnit = "") {
    return std::make_shared<FakeFullScreenAd>(MakeRequest(style, platform, unit, step, requestedUnit), value);
}

// A banner that is ready at all times, has the value 1.0 and counts its shows and hides.
class FakeBannerAd final : public AbsBannerAd {
public:
    explicit FakeBannerAd(std::shared_ptr<IRequest> request) : AbsBannerAd(std::move(request), 1.0) {}
    int shown = 0;
    int hidden = 0;
    IAdAccess& Client() const override { return m_access; }
    bool IsReady() const override { return true; }
    void Hide() override { ++hidden; }
    void Dispose() override {}
    void Destroy() override {}
    PlainEvent& OnAdDetailOpenedEvent() override { return m_event; }
    PlainEvent& OnAdDetailClosedEvent() override { return m_event; }
    PaidEvent& OnAdPaidEvent() override { return m_paid; }
    PlainEvent& OnAdImpressionEvent() override { return m_event; }
    PlainEvent& OnAdClickedEvent() override { return m_event; }

protected:
    void ShowImpl(const std::string&) override { ++shown; }

private:
    mutable NullAccess m_access;
    // One event object stands behind detail opened, detail closed, impression and click, so
    // raising it through one accessor reaches the subscribers of all four.
    PlainEvent m_event;
    PaidEvent m_paid;
};

/// One load the loader asked the facade for; the test answers it.
struct LoadCall {
    std::string scene;
    bool callByUser = false;
    double at = 0; ///< real seconds since the engine started
    FullScreenAdCallback onSingle;
    SessionCallback onSession;
};

// Turns a full-screen loader into one whose loads wait for the test. Members of Base are reached
// through `this->` because Base is a template parameter and its names are not looked up otherwise.
template <typename Base>
class Scripted final : public Base {
public:
    explicit Scripted(std::string placement) : Base(std::move(placement)) {}
    // Returned by LibraryInitialized, so a test can put the loader in front of a library that is
    // not yet up.
    bool initialised = true;
    // Entries stay after being answered, so the size is the number of loads so far.
    std::vector<LoadCall> loads;

    /// Answers the newest load: its ads, then the session (the first ad wins when `success`).
    void Answer(const std::vector<std::shared_ptr<FakeFullScreenAd>>& ads, bool success) {
        // Needs at least one recorded load. The entry is copied because a callback may start
        // another load, and the push into `loads` could then move the stored entries.
        LoadCall call = loads.back();
        for (const auto& ad : ads) {
            // Each ad is reported even when the session is about to fail, so `Answer({ad}, false)`
            // means one unit loaded but the session had no winner.
            call.onSingle(ad);
        }
        auto reqParam = std::make_shared<RequestParameter>(this->Style(), call.scene, this->PlacementId(),
                                                           SorvelMediation::Instance().ApiImpl());
        // Success with an empty list has no winner to name and is answered as a failure.
        if (success && !ads.empty()) {
            // Set before the session callback, so the callback already sees the winner's source.
            ads.front()->SetDispatchSource(DispatchSource::Result);
            call.onSession(SessionResult::WithSuccess(ads.front(), reqParam));
        } else {
            call.onSession(SessionResult::WithFailed(MediationError::ByAllPlatformFailed, reqParam));
        }
    }

protected:
    void LoadAdImpl(const std::string& scene, FullScreenAdCallback onSingle, SessionCallback onSession,
                    const BaseMediation::ExtraParamsMap& extras) override {
        LoadCall call;
        call.scene = scene;
        // `at` throws when the loader passes no such entry and the cast throws when it is not a
        // bool, so the flag has to be there on every load.
        call.callByUser = std::any_cast<bool>(extras.at("CallByUser"));
        call.at = engine::Engine::Current().RealtimeSinceStartup();
        call.onSingle = std::move(onSingle);
        call.onSession = std::move(onSession);
        loads.push_back(std::move(call));
    }
    bool LibraryInitialized() const override { return initialised; }
};

using ScriptedInterstitial = Scripted<InterstitialLoader>;
using ScriptedReward = Scripted<RewardLoader>;

class ScriptedBanner final : public BannerLoader {
public:
    ScriptedBanner() : BannerLoader("banner", ADPosition::Bottom) {}
    std::vector<double> loadsAt;
    std::vector<SessionCallback> sessions;
    ADSize ProvideAdSize() override { return ADSize::Banner; }
    // Answers the newest load, so one must have been recorded. Success creates a new FakeBannerAd
    // each time.
    void Answer(bool success) {
        auto reqParam = std::make_shared<RequestParameter>(ADStyle::Banner, "test", "banner",
                                                           SorvelMediation::Instance().ApiImpl());
        if (success) {
            sessions.back()(SessionResult::WithSuccess(
                std::make_shared<FakeBannerAd>(MakeRequest(ADStyle::Banner, Core::Platform::Admob, "b", 0, "")),
                reqParam));
        } else {
            sessions.back()(SessionResult::WithFailed(MediationError::ByAllPlatformFailed, reqParam));
        }
    }
    // The unchecked cast holds because Answer delivers no other banner type. The pointer does not
    // own the ad, so fetch it again after another load.
    FakeBannerAd* Ad() const { return static_cast<FakeBannerAd*>(BannerAd().get()); }

protected:
    void LoadBannerImpl(const std::string&, const ADSize&, SessionCallback onSession) override {
        // Pushed together with the session, so both vectors share an index, and the gap between
        // two entries is the time between two loads.
        loadsAt.push_back(engine::Engine::Current().RealtimeSinceStartup());
        sessions.push_back(std::move(onSession));
    }
    bool LibraryInitialized() const override { return true; }
};

/// What a trigger reported.
struct Reports {
    struct Report {
        bool success;
        std::int32_t code;
        std::string message;
    };
    std::vector<Report> list;
    // The callback keeps a pointer to this object, which must stay in place and outlive whoever
    // holds the callback. A null error is listed as code 0 with an empty message.
    TriggerCallback Callback() {
        return [this](bool success, const ErrorPtr& error) {
            list.push_back({success, error ? error->GetCode() : 0, error ? error->GetMessage() : std::string()});
        };
    }
};

/// The library's fixture with empty caches, a reachable network and the library's focus and
/// plug-in stand-ins fresh.
struct AdRulesTest : MediationTest {
    AdRulesTest() {
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        PluginManagerHelper::UsePluginManager(std::make_unique<Orvan::PluginManager>());
    }
    ~AdRulesTest() override {
        // Reachability is set through a static call, not on the fixture's engine, so a test that
        // went offline puts it back for the next one.
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    double Now() { return engine.RealtimeSinceStartup(); }
    /// Steps frames of `dt` until `seconds` of game time have passed.
    void Run(double seconds, double dt = 1.0 / 60) {
        // The small slack absorbs rounding in the summed frame times: if 60 frames of 1/60 add up
        // to a hair under 1, Run(1) still stops there and does not take a 61st. Time that is no
        // multiple of `dt` is rounded up, so Run(0.04) takes 3 frames.
        const double end = Now() + seconds - 1e-9;
        while (Now() < end) {
            engine.Step(dt);
        }
    }
    /// The wall clock moves on with the frames, as the executable's does.
    void RunWithWall(double seconds, double dt = 1.0 / 60) {
        const double end = Now() + seconds - 1e-9;
        while (Now() < end) {
            // The wall clock moves before the step, so code running in the frame reads the new
            // time. The advance is in whole milliseconds, 16 for the default `dt`.
            engine.ManualWall()->Advance(static_cast<std::int64_t>(dt * 1000));
            engine.Step(dt);
        }
    }
    template <typename T>
    static std::shared_ptr<T> Make(const char* placement) {
        return std::make_shared<T>(placement);
    }
};

} // namespace adrulestest
