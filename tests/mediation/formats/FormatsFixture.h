/*
 * Lets ad clients and ad objects run without a platform by replacing the bridge and the reporting
 * hooks. The fixture installs its hooks first; Make then initialises a client, which obtains a
 * ScriptedBridge through the CreateBridge hook. Calls going down are recorded in that bridge as
 * short text lines, while failures and payments going up are collected in the fixture's lists. The
 * test plays the network by calling the client's callbacks itself.
 */
#pragma once

// A scripted platform bridge and the hooks of the formats library, over the load core's fixture.

#include "../engine/LoadFixture.h"
#include "mediation/formats/AdClients.h"
#include "mediation/formats/MediationAds.h"

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace formatstest {

using namespace OrvanMediation;

/// Records every call it gets; the test calls the client back through `target`.
class ScriptedBridge final : public IAdClientBridge, public IAdNotifier, public IBiddingAdApi {
public:
    explicit ScriptedBridge(BaseAdClient& client) : target(client) {}

    // A plain reference, usable only as long as the client lives. BridgeOf compares its address to
    // find the bridge of a client.
    BaseAdClient& target;
    std::set<std::string> ready;
    bool intercept = false;

    // Returns a copy taken under the lock, so a test can compare it while other threads go on
    // recording.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // The style is written as its integer: a banner gives "OnInit 0", an interstitial "OnInit 1"
    // and a reward "OnInit 2".
    void OnInit(const ImmutableConf& conf) override {
        Record("OnInit " + std::to_string(static_cast<int>(conf.AdStyle())));
    }
    // Size and position are left out of the record, so this bridge cannot be used to check them.
    void LoadAd(const std::string& unitId, const ADSize&, ADPosition) override { Record("LoadBanner " + unitId); }
    void LoadAd(const std::string& unitId) override { Record("Load " + unitId); }
    void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override {
        Record("Extra " + unitId + " " + key + "=" + value);
    }
    // Answers from `ready`, which the test fills, and records nothing. A unit is not ready until
    // the test adds it.
    bool IsReady(const std::string& unitId) override { return ready.count(unitId) > 0; }
    void Show(const std::string& unitId) override { Record("Show " + unitId); }
    void Hide(const std::string& unitId) override { Record("Hide " + unitId); }
    void Destroy(const std::string& unitId) override { Record("Destroy " + unitId); }
    std::string ToString() const override { return "ScriptedBridge"; }
    void NotifyWin() override { Record("Win"); }
    void NotifyLoss() override { Record("Loss"); }
    // One flag serves all units whatever id is passed, and setting it leaves no record. Only the
    // query below does.
    void SetInterceptAdCreativeRequest(const std::string&, bool value) override { intercept = value; }
    bool IsInterceptAdCreativeRequest(const std::string& unitId) override {
        Record("Intercept? " + unitId);
        return intercept;
    }
    void NotifyLoadAdCreative(const std::string& unitId) override { Record("LoadCreative " + unitId); }
    void NotifyNotLoadAdCreative(const std::string& unitId) override { Record("NotLoadCreative " + unitId); }

private:
    void Record(std::string call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

/// The MAX rewarded client's conversion stand-in: the raw ad is the plug-in ad's JSON text.
class JsonSingleFullScreenClient final : public SingleFullScreenClient {
protected:
    // The raw ad must hold a std::string; any other type makes any_cast throw std::bad_any_cast.
    PluginAdPtr ToPluginAdImpl2(const std::string&, const std::any& mediationAd) override {
        return RevenuePluginAd::FromJson(std::any_cast<std::string>(mediationAd));
    }
};

struct PaidRecord {
    std::string unitId;
    ADStyle style;
    Core::Platform platform;
    AdValue value;
    ExtraParamsPtr extra;
};

struct FormatsTest : loadtest::LoadTest {
    std::vector<ScriptedBridge*> bridges; ///< owned by their clients
    std::vector<std::string> failures;
    std::vector<PaidRecord> paid;

    FormatsTest() {
        auto& hooks = FormatHooks::Get();
        // The client gets the shared pointer and the fixture keeps only a raw one, so a client
        // must stay alive while its bridge is looked up.
        hooks.CreateBridge = [this](BaseAdClient& client, const ImmutableConf&) {
            auto bridge = std::make_shared<ScriptedBridge>(client);
            bridges.push_back(bridge.get());
            return bridge;
        };
        hooks.ReportUnhandled = [this](const std::string& what) { failures.push_back(what); };
        hooks.OnAdPaidEvent = [this](const std::string& unitId, ADStyle style, Core::Platform platform,
                                     const AdValue& value, const ExtraParamsPtr& extra) {
            // Value and extras are kept by value, so a test can read them after the event has
            // ended.
            paid.push_back({unitId, style, platform, value, extra});
        };
    }
    // The hooks above capture this fixture: no client left behind may call into it.
    ~FormatsTest() override { FormatHooks::ResetForTests(); }

    template <typename Client>
    std::shared_ptr<Client> Make(ADStyle style, Core::Platform platform) {
        // OnInit is what gives the client its bridge, which is why the tests see an "OnInit" line
        // first. A client built without it has none.
        auto client = std::make_shared<Client>();
        client->OnInit(ImmutableConf(style, platform));
        return client;
    }
    // Matches by object address and throws for a client that was never initialised, so a missing
    // bridge ends the test with a clear message.
    ScriptedBridge& BridgeOf(const BaseAdClient& client) {
        for (auto* bridge : bridges) {
            if (&bridge->target == &client) {
                return *bridge;
            }
        }
        throw std::logic_error("client has no bridge");
    }
    // Looks for a fragment anywhere in a report, so tests need not repeat its whole text.
    bool Failed(std::string_view fragment) const {
        for (const auto& failure : failures) {
            if (failure.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    /// A unit request of the network for unit `unitId` (configured id `configured`).
    std::shared_ptr<loadtest::ScriptedRequest> RequestFor(std::int32_t platform, const std::string& unitId,
                                                          float ecpm = 1.0f, ADStyle style = ADStyle::Interstitial) {
        // The platform here is the network's number, while Make takes the enum. A test must pass a
        // matching pair, such as 50002 with Admob or 50027 with Applovin.
        auto unit = loadtest::Unit(platform, unitId, ecpm);
        auto reqParam = std::make_shared<RequestParameter>(style, "victory", "27245", api);
        return std::make_shared<loadtest::ScriptedRequest>(nullptr, reqParam, Param(unit), nullptr);
    }
};

/// Records what a load or watch listener got, in order.
struct Listener final : ILoadCallback, IFullScreenCallback, IBannerCallback {
    // The sink is not owned and may be shared by several listeners. The name prefix then shows who
    // was called and in which order.
    explicit Listener(std::string n, std::vector<std::string>* sink) : name(std::move(n)), log(sink) {}
    std::string name;
    std::vector<std::string>* log;
    bool throwOnPaid = false;

    void Put(const std::string& what) { log->push_back(name + ":" + what); }
    void OnLoadSuccess(const PluginAdPtr&) override { Put("loaded"); }
    void OnLoadFailed(const ErrorPtr& error) override { Put("failed " + error->GetMessage()); }
    void OnAdFailedToShow(const ErrorPtr&) override { Put("showfailed"); }
    void OnAdPaid(const AdValue& value, const ExtraParamsPtr&) override {
        // Throws before anything is logged, so a payment that broke its listener leaves no line.
        if (throwOnPaid) {
            throw std::runtime_error("listener broke");
        }
        Put("paid " + std::to_string(value.Value));
    }
    void OnAdImpression() override { Put("impression"); }
    void OnAdClicked() override { Put("clicked"); }
    void OnAdClosed() override { Put("closed"); }
    void OnUserEarnedReward(const RewardPtr&) override { Put("reward"); }
    void OnAdDetailOpened() override { Put("opened"); }
    void OnAdDetailClosed() override { Put("detailclosed"); }
};

} // namespace formatstest
