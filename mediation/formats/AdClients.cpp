/*
 * Stands between the ad networks' bridges and the code that loads and shows ads. Requests go down:
 * the unit id is checked at once, then a step on the Orvan thread calls the bridge, which OnInit
 * must have created. Network callbacks come up through Callback, which checks, posts, converts the
 * payload and calls a virtual Impl method that tells the listeners. One kind of client keeps
 * callback lists per unit and holds on to its network ads; the other raises events and destroys
 * its unit at the end. Failures in posted steps are reported, not thrown to the caller.
 */
#include "mediation/formats/AdClients.h"

#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/core/NumberText.h"
#include "mediation/engine/core/Preconditions.h"
#include "mediation/formats/AdRulesServices.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace OrvanMediation {

namespace {

const std::string kUnitMessage = "unitId can not be null or empty.";

std::string NotSupportedText(ADStyle style) { return "Do not support " + OrvanMediation::ToString(style); }

// Compares ownership, not the pointed-to objects, so an entry can still be matched after its
// object has gone, when lock() would return null for any expired pointer.
template <typename T>
bool SameOwner(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The strong pointers keep each listener alive while the caller walks the result. Expired entries
// are skipped here but not removed from the source list.
template <typename T>
std::vector<std::shared_ptr<T>> Alive(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> alive;
    for (const auto& entry : list) {
        if (auto locked = entry.lock()) {
            alive.push_back(std::move(locked));
        }
    }
    return alive;
}

/// Tells the activity hook of one step of the client's unit.
void Trace(const BaseAdClient& client, const char* what, const std::string& unitId, const std::string& extra = {}) {
    // The text is built only when a hook is set, so tracing costs little without one.
    if (const auto& activity = game::ads::AdRulesServices::Get().OnAdActivity) {
        hooks::Call(activity, std::string("ad ") + what + ": " + OrvanMediation::ToString(client.AdStyle()) + " " +
                                  OrvanMediation::ToString(client.Platform()) + " " + unitId + extra);
    }
}

} // namespace

// ---- unit-id mappings ----

void BaseAdClient::TestModeSingleSdkUnitMapping::OnInstantUpdate(const RequestParameter*, const AdParameter& adParam) {
    // If configured units A and B both request id T, the later update wins and T maps to B from
    // then on.
    _sdkUnitIdMapping[adParam.ReqSdkUnitId] = adParam.SdkUnitId();
}

std::string BaseAdClient::TestModeSingleSdkUnitMapping::MappingSdkUnitId(const std::string& reqSdkUnitId) {
    auto found = _sdkUnitIdMapping.find(reqSdkUnitId);
    if (found == _sdkUnitIdMapping.end()) {
        // Reached when a unit's callback arrives before OnInstantUpdate has recorded its requested
        // id.
        throw std::out_of_range("no configured unit for " + reqSdkUnitId);
    }
    return found->second;
}

void BaseAdClient::TestModeTimesSdkUnitMapping::OnInstantUpdate(const RequestParameter*, const AdParameter& adParam) {
    // Only the latest configured id is kept, and the lookup ignores its argument, so this mapping
    // suits a client that serves one unit.
    _sdkUnitId = adParam.SdkUnitId();
}

std::string BaseAdClient::TestModeTimesSdkUnitMapping::MappingSdkUnitId(const std::string&) { return _sdkUnitId; }

// ---- BaseAdClient ----

BaseAdClient::BaseAdClient(bool single) : _single(single) {
    // The mapping is picked once, at construction. Changing test mode later does not affect
    // clients that already exist.
    if (MediationSwitches::TestMode()) {
        if (single) {
            _sdkUnitMapping = std::make_unique<TestModeSingleSdkUnitMapping>();
        } else {
            _sdkUnitMapping = std::make_unique<TestModeTimesSdkUnitMapping>();
        }
    } else {
        _sdkUnitMapping = std::make_unique<ReleaseSdkUnitMapping>();
    }
}

BaseAdClient::~BaseAdClient() = default;

// Callers pass a null error for a thrown value that is not a std::exception, giving for example
// "OnInit failed: unknown error". The log is written whether or not a report hook is set.
void BaseAdClient::ReportFailure(const std::string& what, const std::exception* error) {
    std::string text = what + " failed: " + (error != nullptr ? error->what() : "unknown error");
    L::E(text);
    if (const auto& report = FormatHooks::Get().ReportUnhandled) {
        report(text);
    }
}

void BaseAdClient::CheckUnit(const std::string& unitId) { Preconditions::CheckNotNullNotEmpty(unitId, kUnitMessage); }

// Runs the check at once on the caller's thread, which is why callers may capture by reference
// here but not in Post. A thrown check becomes a report and false, and the caller is expected to
// return.
bool BaseAdClient::Checked(const std::string& what, const std::function<void()>& check) {
    try {
        check();
        return true;
    } catch (const std::exception& error) {
        ReportFailure(what, &error);
    } catch (...) {
        ReportFailure(what, nullptr);
    }
    return false;
}

// Runs the step at once when already on the Orvan thread and queues it otherwise. A step posted
// from inside another step therefore finishes before the outer one goes on. For a client not owned
// by a shared_ptr the kept pointer is null, and its owner must keep it alive until queued steps
// have run.
void BaseAdClient::Post(std::string what, std::function<void()> step) {
    // The posted step keeps a shared-owned client alive until it has run.
    auto run = [keep = weak_from_this().lock(), what = std::move(what), step = std::move(step)] {
        // The catch belongs inside the step: a queued step runs when its caller has long returned,
        // so nobody there could handle the exception.
        try {
            step();
        } catch (const std::exception& error) {
            ReportFailure(what, &error);
        } catch (...) {
            ReportFailure(what, nullptr);
        }
    };
    if (runtime::OrvanSyncContext::IsOrvanThread()) {
        run();
    } else {
        runtime::OrvanSyncContext::Post(std::move(run));
    }
}

// Inside a posted step this exception ends as a report; from IsReady it reaches the caller.
IAdClientBridge& BaseAdClient::Bridge() {
    if (!_adClientBridge) {
        throw std::logic_error(Name() + " has no bridge before OnInit.");
    }
    return *_adClientBridge;
}

void BaseAdClient::OnInit(const ImmutableConf& conf) {
    // The configuration is copied into the step, because a queued step can outlive the caller's
    // reference.
    Post("OnInit", [this, conf] {
        if (_initialized) {
            return;
        }
        // Set before anything that can throw, so initialisation is tried once. If that try fails
        // before the bridge is made, later OnInit calls return early and Bridge() goes on
        // throwing.
        _initialized = true;
        _adStyle = conf.AdStyle();
        _platform = conf.Platform();
        // The limit to three styles applies to simulated bridges only; otherwise the style goes
        // unchecked to the bridge factory.
        if (FormatHooks::Get().SimulatedBridges()) {
            auto style = conf.AdStyle();
            if (style != ADStyle::Banner && style != ADStyle::Interstitial && style != ADStyle::Reward) {
                throw NotSupportedError(NotSupportedText(style));
            }
        }
        const auto& create = FormatHooks::Get().CreateBridge;
        if (!create) {
            throw std::logic_error("no ad-client bridge for " + Name());
        }
        // The bridge is stored before its own OnInit runs, so a call back into this client during
        // that step already finds it.
        _adClientBridge = create(*this, conf);
        Bridge().OnInit(conf);
    });
}

void BaseAdClient::OnInstantUpdate(const RequestParameter* reqParam, const AdParameter& adParam) {
    _sdkUnitMapping->OnInstantUpdate(reqParam, adParam);
}

std::string BaseAdClient::MappingSdkUnitId(const std::string& reqSdkUnitId) {
    return _sdkUnitMapping->MappingSdkUnitId(reqSdkUnitId);
}

void BaseAdClient::LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) {
    // This overload accepts banners only and the next one every other style. A mismatch is
    // reported and the call ends there, without telling any load callback.
    if (!Checked("LoadAd", [&] {
            CheckUnit(unitId);
            if (AdStyle() != ADStyle::Banner) {
                throw NotSupportedError(NotSupportedText(AdStyle()));
            }
        })) {
        return;
    }
    Post("LoadAd", [this, unitId, adSize, position] {
        Trace(*this, "load", unitId);
        Bridge().LoadAd(unitId, adSize, position);
    });
}

void BaseAdClient::LoadAd(const std::string& unitId) {
    if (!Checked("LoadAd", [&] {
            CheckUnit(unitId);
            if (AdStyle() == ADStyle::Banner) {
                throw NotSupportedError(NotSupportedText(ADStyle::Banner));
            }
        })) {
        return;
    }
    Post("LoadAd", [this, unitId] {
        Trace(*this, "load", unitId);
        Bridge().LoadAd(unitId);
    });
}

void BaseAdClient::SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
    if (!Checked("SetExtraParameter", [&] {
            CheckUnit(unitId);
            Preconditions::CheckNotNullNotEmpty(key, "key can not be null or empty.");
        })) {
        return;
    }
    Post("SetExtraParameter", [this, unitId, key, value] { Bridge().SetExtraParameter(unitId, key, value); });
}

// The answer is needed now, so unlike the other bridge calls this one cannot be posted. It throws
// straight to the caller for an empty unit id, off the Orvan thread, or before the bridge exists.
bool BaseAdClient::IsReady(const std::string& unitId) {
    CheckUnit(unitId);
    runtime::OrvanSyncContext::CheckOrvanContext();
    return Bridge().IsReady(unitId);
}

void BaseAdClient::Show(const std::string& unitId) {
    if (Checked("Show", [&] { CheckUnit(unitId); })) {
        Post("Show", [this, unitId] {
            Trace(*this, "show", unitId);
            Bridge().Show(unitId);
        });
    }
}

void BaseAdClient::Hide(const std::string& unitId) {
    if (Checked("Hide", [&] { CheckUnit(unitId); })) {
        Post("Hide", [this, unitId] { Bridge().Hide(unitId); });
    }
}

void BaseAdClient::Destroy(const std::string& unitId) {
    // The unit id is checked first, so an empty one is reported even by a client that refuses to
    // destroy.
    if (!Checked("Destroy", [&] { CheckUnit(unitId); }) || !CanDestroyAd()) {
        return;
    }
    Post("Destroy", [this, unitId] { Bridge().Destroy(unitId); });
}

bool BaseAdClient::CanDestroyAd() const {
    if (_single) {
        if (MediationSwitches::DebugMode()) {
            L::W("SingleAdClient can not be destroy.");
        }
        return false;
    }
    return true;
}

// Null until OnInit has created the bridge.
std::shared_ptr<IAccessProtocol> BaseAdClient::GetProxyClient() { return _adClientBridge; }

PluginAdPtr BaseAdClient::ToPluginAd(const std::string& unitId, const std::any& mediationAd) {
    if (FormatHooks::Get().SimulatedBridges()) {
        // Simulated bridges deliver a ready PluginAdPtr inside the any. The pointer form of
        // any_cast yields null for other content instead of throwing, so a wrong payload becomes a
        // null ad.
        if (const auto* ad = std::any_cast<PluginAdPtr>(&mediationAd)) {
            return *ad;
        }
        return nullptr;
    }
    return ToPluginAdImpl(unitId, mediationAd);
}

// A client without its own conversion passes on the shared empty ad, so listeners get an object
// and not null.
PluginAdPtr BaseAdClient::ToPluginAdImpl(const std::string&, const std::any&) { return EmptyPluginAd::Instance(); }

void BaseAdClient::RaiseRevenue(const std::string& unitId, const AdValue& adValue, const ExtraParamsPtr& extraParams) {
    // The hook receives the configured id, not the requested one: in test mode a payment for T,
    // mapped to A, is reported for A. The lookup runs even without a hook, so an unmapped id
    // throws either way.
    std::string configured = MappingSdkUnitId(unitId);
    if (const auto& paid = FormatHooks::Get().OnAdPaidEvent) {
        paid(configured, AdStyle(), Platform(), adValue, extraParams);
    }
}

void BaseAdClient::Callback(const std::string& name, const std::string& unitId, std::function<void()> handler,
                            bool destroyAfter) {
    if (!Checked(name, [&] { CheckUnit(unitId); })) {
        return;
    }
    // Conversion and listener calls both live in the handler, so they run on the Orvan thread and
    // their exceptions are reported under the callback's name.
    Post(name, [this, unitId, destroyAfter, handler = std::move(handler)] {
        handler();
        // A failed handler throws past this, so its unit is not destroyed.
        if (destroyAfter) {
            // The step is already on the Orvan thread, so the destroy is not queued behind other
            // work. Destroy is overridden by the clients that keep their ads, which makes this a
            // no-op for them.
            Destroy(unitId);
        }
    });
}

void BaseAdClient::OnAdBiddingSuccess(const std::string& unitId, std::any mediationAd) {
    Callback(
        "OnAdBiddingSuccess", unitId,
        [this, unitId, ad = std::move(mediationAd)] { OnAdBiddingSuccessImpl(unitId, ToPluginAd(unitId, ad)); }, false);
}

void BaseAdClient::OnAdBiddingFailure(const std::string& unitId, std::any errorClient) {
    Callback(
        "OnAdBiddingFailure", unitId,
        [this, unitId, error = std::move(errorClient)] { OnAdBiddingFailureImpl(unitId, AdErrorClient::From(error)); },
        false);
}

void BaseAdClient::OnAdLoaded(const std::string& unitId, std::any mediationAd) {
    Callback(
        "OnAdLoaded", unitId,
        [this, unitId, ad = std::move(mediationAd)] {
            Trace(*this, "loaded", unitId);
            OnAdLoadedImpl(unitId, ToPluginAd(unitId, ad));
        },
        false);
}

void BaseAdClient::OnAdFailedToLoad(const std::string& unitId, std::any errorClient) {
    Callback(
        "OnAdFailedToLoad", unitId,
        [this, unitId, error = std::move(errorClient)] {
            // Converted once, so the trace and the listeners see the same error object.
            auto failure = AdErrorClient::From(error);
            Trace(*this, "load failed", unitId, " " + failure->ToString());
            OnAdFailedToLoadImpl(unitId, failure);
        },
        true);
}

void BaseAdClient::OnAdFailedToShow(const std::string& unitId, std::any errorClient) {
    Callback(
        "OnAdFailedToShow", unitId,
        [this, unitId, error = std::move(errorClient)] { OnAdFailedToShowImpl(unitId, AdErrorClient::From(error)); },
        true);
}

void BaseAdClient::OnAdImpression(const std::string& unitId) {
    Callback(
        "OnAdImpression", unitId,
        [this, unitId] {
            Trace(*this, "impression", unitId);
            OnAdImpressionImpl(unitId);
        },
        false);
}

void BaseAdClient::OnAdClicked(const std::string& unitId) {
    Callback(
        "OnAdClicked", unitId, [this, unitId] { OnAdClickedImpl(unitId); }, false);
}

void BaseAdClient::OnUserEarnedReward(const std::string& unitId) {
    Callback(
        "OnUserEarnedReward", unitId,
        [this, unitId] {
            Trace(*this, "reward", unitId);
            // The network's callback brings no amount, so listeners get the fixed KReward.
            OnUserEarnedRewardImpl(unitId, Reward::KReward());
        },
        false);
}

void BaseAdClient::OnAdClosed(const std::string& unitId) {
    Callback(
        "OnAdClosed", unitId,
        [this, unitId] {
            Trace(*this, "close", unitId);
            OnAdClosedImpl(unitId);
        },
        true);
}

void BaseAdClient::OnBannerDetailOpened(const std::string& unitId) {
    Callback(
        "OnBannerDetailOpened", unitId, [this, unitId] { OnBannerDetailOpenedImpl(unitId); }, false);
}

void BaseAdClient::OnBannerDetailClosed(const std::string& unitId) {
    Callback(
        "OnBannerDetailClosed", unitId, [this, unitId] { OnBannerDetailClosedImpl(unitId); }, false);
}

void BaseAdClient::OnAdPaid(const std::string& unitId, std::int64_t valueInMicros, const std::string& currencyCode,
                            std::any jsonExtraParams) {
    // The bidding network's paid callbacks are ignored whole, before any check.
    if (Platform() == Core::Platform::Facebook) {
        return;
    }
    if (!Checked("OnAdPaid", [&] { CheckUnit(unitId); })) {
        return;
    }
    Post("OnAdPaid", [this, unitId, valueInMicros, currencyCode, extra = std::move(jsonExtraParams)] {
        AdValue adValue;
        adValue.Value = valueInMicros;
        adValue.CurrencyCode = currencyCode;
        ExtraParamsPtr extraParams;
        // Anything but a non-empty std::string leaves extraParams null, so listeners must be ready
        // for null.
        if (const auto* text = std::any_cast<std::string>(&extra); text != nullptr && !text->empty()) {
            extraParams = std::make_shared<const ExtraParams>(*text);
        }
        Trace(*this, "paid", unitId, " " + MicrosAsAmount(valueInMicros) + " " + currencyCode);
        OnAdPaidImpl(unitId, adValue, extraParams);
        // Banner clients raise revenue themselves in OnAdPaidImpl, so raising it here too would
        // count a banner payment twice. For the other styles it is raised here, whether or not
        // anyone is watching.
        if (AdStyle() != ADStyle::Banner) {
            RaiseRevenue(unitId, adValue, extraParams);
        }
    });
}

// ---- the two client kinds ----

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::SetLoadCallback(const std::string& unitId,
                                                              std::shared_ptr<ILoadCallback> callback) {
    // The lists are touched only inside posted steps, which keeps them on one thread without a
    // lock. The empty id is tested in here as well, so the failure with code -1 also arrives on
    // that thread.
    this->Post("SetLoadCallback", [this, unitId, callback = std::move(callback)] {
        if (unitId.empty()) {
            if (callback) {
                callback->OnLoadFailed(std::make_shared<SimpleErrorClient>(-1, _noUnitText));
            }
            return;
        }
        if (callback) {
            // Adding the same callback twice means it is told twice, and StopLoad takes out one
            // entry per call.
            _loadCallbacks[unitId].push_back(callback);
        }
    });
}

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::StopLoad(const std::string& unitId,
                                                       std::shared_ptr<ILoadCallback> callback) {
    if (unitId.empty() || !callback) {
        return;
    }
    this->Post("StopLoad", [this, unitId, callback = std::move(callback)] {
        auto found = _loadCallbacks.find(unitId);
        if (found == _loadCallbacks.end()) {
            return;
        }
        auto& list = found->second;
        if (auto at = std::find(list.begin(), list.end(), callback); at != list.end()) {
            list.erase(at);
        }
    });
}

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::StartWatch(const std::string& unitId, std::weak_ptr<Callback> callback) {
    // Unlike a load request, an empty unit id is ignored here without any report or callback.
    if (unitId.empty() || RefusesGone(callback)) {
        return;
    }
    this->Post("StartWatch", [this, unitId, callback = std::move(callback)] {
        // With RefusedWhereAsked a watcher that has expired by now is still added, which creates
        // the unit's entry and marks it as watched. In the other mode an expired watcher is
        // dropped and no entry is made.
        if (_gone == GoneWatchers::RefusedWhereAsked || !callback.expired()) {
            _eventCallbacks[unitId].push_back(callback);
        }
    });
}

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::StopWatch(const std::string& unitId, std::weak_ptr<Callback> callback) {
    if (unitId.empty() || RefusesGone(callback)) {
        return;
    }
    this->Post("StopWatch", [this, unitId, callback = std::move(callback)] {
        auto found = _eventCallbacks.find(unitId);
        if (found == _eventCallbacks.end()) {
            return;
        }
        // The (possibly empty) list stays: the unit counts as watched for its revenue from now on.
        auto& list = found->second;
        // Matching by owner also finds a watcher that expired while this step was queued.
        auto at = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return SameOwner(entry, callback); });
        if (at != list.end()) {
            list.erase(at);
        }
    });
}

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::Destroy(const std::string& unitId) {
    if (unitId.empty()) {
        return;
    }
    // The result is ignored; the call matters for the warning it logs in debug mode.
    this->CanDestroyAd(); // always false here: a persistent client keeps its network ads
}

template <typename Base, typename Interface, typename Callback>
std::vector<std::shared_ptr<ILoadCallback>>
SingleClient<Base, Interface, Callback>::TakeLoad(const std::string& unitId) {
    auto found = _loadCallbacks.find(unitId);
    if (found == _loadCallbacks.end()) {
        return {};
    }
    // The list leaves the map before any callback runs. A callback that asks for the same unit
    // again runs SetLoadCallback at once and starts a new list, so it neither disturbs the loop
    // nor hears this outcome twice.
    auto list = std::move(found->second);
    _loadCallbacks.erase(found);
    return list;
}

template <typename Base, typename Interface, typename Callback>
std::optional<std::vector<std::shared_ptr<Callback>>>
SingleClient<Base, Interface, Callback>::Watching(const std::string& unitId, bool take) {
    // No value means the unit has no entry, while an empty vector means it is watched but nobody
    // is left alive. The banner revenue rule depends on telling these two apart.
    auto found = _eventCallbacks.find(unitId);
    if (found == _eventCallbacks.end()) {
        return std::nullopt;
    }
    // The result is a separate list of strong pointers, so a watcher may start or stop watching
    // during a notification without upsetting the loop.
    auto alive = Alive(found->second);
    if (take) {
        _eventCallbacks.erase(found);
    }
    return alive;
}

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::OnAdLoadedImpl(const std::string& unitId, const PluginAdPtr& pluginAd) {
    for (const auto& callback : TakeLoad(unitId)) {
        callback->OnLoadSuccess(pluginAd);
    }
}

template <typename Base, typename Interface, typename Callback>
void SingleClient<Base, Interface, Callback>::OnAdFailedToLoadImpl(const std::string& unitId,
                                                                   const ErrorPtr& errorClient) {
    for (const auto& callback : TakeLoad(unitId)) {
        callback->OnLoadFailed(errorClient);
    }
}

// The template bodies are in this source file, so other files can link only against the
// combinations instantiated here. A new pairing needs its own line.
template class SingleClient<BaseFullscreenClient, ISingleFullScreenClient, IFullScreenCallback>;
template class SingleClient<BaseBannerClient, ISingleBannerClient, IBannerCallback>;

// ---- full-screen clients ----

void BaseFullscreenClient::OnBannerDetailOpenedImpl(const std::string&) {
    // Thrown inside the posted handler, so a stray call ends as a report from Post and does not
    // travel back into the network's code.
    throw NotSupportedError("OnBannerDetailOpened is not supported by a full-screen client.");
}

void BaseFullscreenClient::OnBannerDetailClosedImpl(const std::string&) {
    throw NotSupportedError("OnBannerDetailClosed is not supported by a full-screen client.");
}

PluginAdPtr SingleFullScreenClient::ToPluginAdImpl(const std::string& unitId, const std::any& mediationAd) {
    // Keeps the latest converted ad reachable after the callbacks have run; the next conversion,
    // for a bid or a load, replaces it. With simulated bridges ToPluginAd returns earlier and this
    // is not reached.
    _pluginAd = ToPluginAdImpl2(unitId, mediationAd);
    return _pluginAd;
}

PluginAdPtr SingleFullScreenClient::ToPluginAdImpl2(const std::string&, const std::any&) {
    // A client used with bridges that are not simulated has to override this. Otherwise the throw
    // comes before OnAdLoadedImpl, and the load callbacks stay in their list.
    throw std::logic_error(Name() + " has no conversion of the network's ad.");
}

void SingleFullScreenClient::OnAdFailedToShowImpl(const std::string& unitId, const ErrorPtr& errorClient) {
    Notify(unitId, true, [&](IFullScreenCallback& watcher) { watcher.OnAdFailedToShow(errorClient); });
}

void SingleFullScreenClient::OnAdImpressionImpl(const std::string& unitId) {
    Notify(unitId, false, [](IFullScreenCallback& watcher) { watcher.OnAdImpression(); });
}

void SingleFullScreenClient::OnAdPaidImpl(const std::string& unitId, const AdValue& adValue,
                                          const ExtraParamsPtr& extraParams) {
    // The result can be ignored because OnAdPaid raises full-screen revenue itself, watched or
    // not.
    Notify(unitId, false, [&](IFullScreenCallback& watcher) { watcher.OnAdPaid(adValue, extraParams); });
}

void SingleFullScreenClient::OnAdClickedImpl(const std::string& unitId) {
    Notify(unitId, false, [](IFullScreenCallback& watcher) { watcher.OnAdClicked(); });
}

void SingleFullScreenClient::OnUserEarnedRewardImpl(const std::string& unitId, const RewardPtr& reward) {
    Notify(unitId, false, [&](IFullScreenCallback& watcher) { watcher.OnUserEarnedReward(reward); });
}

void SingleFullScreenClient::OnAdClosedImpl(const std::string& unitId) {
    Notify(unitId, true, [](IFullScreenCallback& watcher) { watcher.OnAdClosed(); });
}

void TimesFullScreenClient::OnAdFailedToShowImpl(const std::string& unitId, const ErrorPtr& errorClient) {
    // Listeners are told before the unit is destroyed, so it still exists on the bridge while they
    // react. OnAdClosedImpl keeps the same order.
    _onAdFailedToShow.Raise(errorClient);
    Destroy(unitId);
}

void TimesFullScreenClient::OnUserEarnedRewardImpl(const std::string&, const RewardPtr& reward) {
    // The event carries no unit id, so a listener has to know the unit from the client it
    // subscribed to.
    _onUserEarnedReward.Raise(reward);
}

void TimesFullScreenClient::OnAdClosedImpl(const std::string& unitId) {
    _onAdClosed.Raise();
    Destroy(unitId);
}

// ---- banner clients ----

void BaseBannerClient::OnAdFailedToShowImpl(const std::string&, const ErrorPtr&) {
    // The throw also skips the destroy step in Callback, so a stray call leaves the banner's unit
    // in place. The same holds for OnAdClosedImpl below.
    throw NotSupportedError("OnAdFailedToShow is not supported by a banner client.");
}

void BaseBannerClient::OnUserEarnedRewardImpl(const std::string&, const RewardPtr&) {
    throw NotSupportedError("OnUserEarnedReward is not supported by a banner client.");
}

void BaseBannerClient::OnAdClosedImpl(const std::string&) {
    throw NotSupportedError("OnAdClosed is not supported by a banner client.");
}

void SingleBannerClient::OnAdImpressionImpl(const std::string& unitId) {
    Notify(unitId, false, [](IBannerCallback& watcher) { watcher.OnAdImpression(); });
}

void SingleBannerClient::OnAdPaidImpl(const std::string& unitId, const AdValue& adValue,
                                      const ExtraParamsPtr& extraParams) {
    // A unit whose last watcher was stopped still has an empty list and raises revenue; one that
    // StartWatch never recorded does not.
    if (!Notify(unitId, false, [&](IBannerCallback& watcher) { watcher.OnAdPaid(adValue, extraParams); })) {
        return; // never watched: no revenue event
    }
    RaiseRevenue(unitId, adValue, extraParams);
}

void SingleBannerClient::OnAdClickedImpl(const std::string& unitId) {
    Notify(unitId, false, [](IBannerCallback& watcher) { watcher.OnAdClicked(); });
}

void SingleBannerClient::OnBannerDetailOpenedImpl(const std::string& unitId) {
    Notify(unitId, false, [](IBannerCallback& watcher) { watcher.OnAdDetailOpened(); });
}

void SingleBannerClient::OnBannerDetailClosedImpl(const std::string& unitId) {
    Notify(unitId, false, [](IBannerCallback& watcher) { watcher.OnAdDetailClosed(); });
}

void TimesBannerClient::OnAdBiddingSuccessImpl(const std::string& unitId, const PluginAdPtr& pluginAd) {
    // The base method handles the outcome before ClearBidding runs, on success and on failure
    // alike. Swapping the two would clear the bidding state first.
    TimesClient::OnAdBiddingSuccessImpl(unitId, pluginAd);
    ClearBidding();
}

void TimesBannerClient::OnAdBiddingFailureImpl(const std::string& unitId, const ErrorPtr& errorClient) {
    TimesClient::OnAdBiddingFailureImpl(unitId, errorClient);
    ClearBidding();
}

void TimesBannerClient::OnAdPaidImpl(const std::string& unitId, const AdValue& adValue,
                                     const ExtraParamsPtr& extraParams) {
    TimesClient::OnAdPaidImpl(unitId, adValue, extraParams);
    // This is the revenue call that OnAdPaid leaves to banners. Unlike the banner client above, it
    // does not depend on whether anyone watches the unit.
    RaiseRevenue(unitId, adValue, extraParams);
}

} // namespace OrvanMediation
