#pragma once

// The formats library installed over the network stand-ins or the simulated backend, with the
// client's outcomes recorded.

#include "../engine/MediationFixture.h"
#include "engine/core/Application.h"
#include "engine/io/Resources.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/MediationAndroidStandIn.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/formats/AdClients.h"
#include "mediation/formats/AdRulesServices.h"
#include "mediation/formats/EditorBridges.h"
#include "mediation/formats/Install.h"
#include "mediation/formats/PlatformClients.h"
#include "mediation/formats/PluginManager.h"

#include <string>
#include <vector>

namespace networktest {

using namespace OrvanMediation;
using StandIn = engine::MediationAndroidStandIn;

struct NetworkTest : MediationTest {
    engine::ScopedTempDataDir dataDir;
    std::vector<std::string> failures;
    std::vector<std::string> paid; ///< "unit style micros currency"
    std::vector<std::string> events;

    // The reset runs before the hooks are assigned, so it removes what an earlier test left behind
    // and not the recorders installed here.
    NetworkTest() {
        ResetFormats();
        MediationBehavior::Instance();
        StandIn::Register();
        auto& hooks = FormatHooks::Get();
        hooks.ReportUnhandled = [this](const std::string& what) { failures.push_back(what); };
        // The amount is written as the raw integer of micros without conversion, so 2500 micros
        // stays "2500" in the entry.
        hooks.OnAdPaidEvent = [this](const std::string& unitId, ADStyle style, Core::Platform, const AdValue& value,
                                     const ExtraParamsPtr&) {
            paid.push_back(unitId + " " + ToString(style) + " " + std::to_string(value.Value) + " " +
                           value.CurrencyCode);
        };
    }
    // The hooks capture `this`. Resetting in the destructor body drops them while the vectors they
    // write to still exist, since members are destroyed only after the body has run.
    ~NetworkTest() override { ResetFormats(); }
    // `OnAdActivity` belongs to the ad rules services and not to the format hooks, so it is
    // cleared on its own.
    static void ResetFormats() {
        FormatHooks::ResetForTests();
        game::ads::AdRulesServices::Get().OnAdActivity = nullptr;
    }

    /// A unit of the network with its configured value and monitor extras.
    static AdParameter Unit(Core::Platform platform, const std::string& id, float ecpm, MediumExtras extras = {}) {
        PlatformMedium medium;
        medium.platform_id = static_cast<std::int32_t>(platform);
        medium.placement_id = id;
        medium.extra_data = extras;
        // Assigned after the extras are copied, so the argument wins: extras carrying an ecpm of 5
        // with an argument of 2 give a unit of 2.
        medium.extra_data.ecpm = ecpm;
        return AdParameter(nullptr, id, medium);
    }

    /// A client of the network's platform client for the style, initialised as a transformer does.
    template <typename Client = IAccessProtocol>
    std::shared_ptr<Client> ClientFor(Core::Platform platform, ADStyle style, bool mrec = false) {
        // The reference cast throws `std::bad_cast` when the platform's client is of another kind,
        // so a wrong platform stops the test here. `mrec` matters for the banner style alone.
        auto& network = dynamic_cast<IFormatPlatformClient&>(PlatformExtension::GetPlatformClient(platform));
        std::shared_ptr<IAccessProtocol> client;
        switch (style) {
        case ADStyle::Banner: client = mrec ? network.CreateMRecClient() : network.CreateBannerClient(); break;
        case ADStyle::Interstitial: client = network.CreateInterstitialClient(); break;
        case ADStyle::Reward: client = network.CreateRewardClient(); break;
        }
        // A null client, as left by a style outside the switch, also yields null from this cast
        // and skips the initialisation.
        if (auto* access = dynamic_cast<IAdAccess*>(client.get())) {
            access->OnInit(ImmutableConf(style, platform));
        }
        // The result is null when no client was created or when it does not implement `Client`.
        return std::dynamic_pointer_cast<Client>(client);
    }

    /// Records the one-use full-screen client's outcomes in `events`.
    void Watch(IFullScreenClient& client) {
        client.OnAdLoadedEvent().Add([this](const PluginAdPtr& ad) {
            // Only an ad that exposes revenue gets the number after "loaded"; other ads, and a
            // null one, are recorded as the bare word.
            auto revenue = std::dynamic_pointer_cast<IRevenuePluginAd>(ad);
            events.push_back(revenue ? "loaded " + std::to_string(revenue->GetRevenue()) : "loaded");
        });
        client.OnAdFailedToLoadEvent().Add(
            [this](const ErrorPtr& e) { events.push_back("loadfailed " + e->GetMessage()); });
        client.OnAdBiddingSuccessEvent().Add([this](const PluginAdPtr&) { events.push_back("bid"); });
        client.OnAdBiddingFailureEvent().Add(
            [this](const ErrorPtr& e) { events.push_back("bidfailed " + e->GetMessage()); });
        client.OnAdFailedToShowEvent().Add(
            [this](const ErrorPtr& e) { events.push_back("showfailed " + e->GetMessage()); });
        client.OnAdImpressionEvent().Add([this] { events.push_back("impression"); });
        client.OnAdPaidEvent().Add([this](const AdValue& v, const ExtraParamsPtr& extra) {
            // The suffix tells only that an extras pointer was present, not what it holds: 1200
            // micros with extras gives "paid 1200 extra".
            events.push_back("paid " + std::to_string(v.Value) + (extra ? " extra" : ""));
        });
        client.OnAdClickedEvent().Add([this] { events.push_back("click"); });
        client.OnUserEarnedRewardEvent().Add([this](const RewardPtr&) { events.push_back("reward"); });
        client.OnAdClosedEvent().Add([this] { events.push_back("closed"); });
    }
    // The banner overload writes to the same list, but its "loaded" carries no revenue and its
    // "paid" no extras mark.
    void Watch(IBannerClient& client) {
        client.OnAdLoadedEvent().Add([this](const PluginAdPtr&) { events.push_back("loaded"); });
        client.OnAdFailedToLoadEvent().Add(
            [this](const ErrorPtr& e) { events.push_back("loadfailed " + e->GetMessage()); });
        client.OnAdBiddingSuccessEvent().Add([this](const PluginAdPtr&) { events.push_back("bid"); });
        client.OnAdBiddingFailureEvent().Add(
            [this](const ErrorPtr& e) { events.push_back("bidfailed " + e->GetMessage()); });
        client.OnAdImpressionEvent().Add([this] { events.push_back("impression"); });
        client.OnAdPaidEvent().Add(
            [this](const AdValue& v, const ExtraParamsPtr&) { events.push_back("paid " + std::to_string(v.Value)); });
        client.OnAdClickedEvent().Add([this] { events.push_back("click"); });
        client.OnAdDetailOpenedEvent().Add([this] { events.push_back("detailopened"); });
        client.OnAdDetailClosedEvent().Add([this] { events.push_back("detailclosed"); });
    }

    /// Steps the manual clock about `seconds` of real time in frames of 1/8 s (exact in binary, so
    /// whole-second waits end on a frame).
    void Run(double seconds) {
        // The frame count is rounded to the nearest whole frame: `Run(1.0)` makes 8 steps,
        // `Run(0.15)` makes 1 because 1.7 is cut to 1, and `Run(0.05)` makes none.
        for (int i = 0; i < static_cast<int>(seconds * 8 + 0.5); ++i) {
            engine.Step(0.125);
        }
    }
};

} // namespace networktest
