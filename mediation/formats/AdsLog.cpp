/*
 * Turns the events of ad requests and ads into analytics events, sent through a queue one at a
 * time. AdsLogEventHandler subscribes to each request group and makes a SingleAdLogEventHandler
 * per announced request. That handler builds up base parameters and timestamps as its unit is
 * requested, answers bidding, fills, shows or fails, so the request step has to come first. Each
 * step ends in SendEvent, which finishes the parameters at once and leaves the sending to
 * AdsLogAnalyticsExecutor. A routine started on the Orvan thread then drains that queue.
 */
#include "mediation/formats/AdsLog.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Routine.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/core/GameTime.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/TextUtil.h"
#include "mediation/engine/facade/MediationBehavior.h"
#include "mediation/engine/requests/ValueTiers.h"
#include "mediation/formats/MediationAds.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace OrvanMediation {

// AdsLogAnalyticsExecutor ---------------------------------------------------------------------------

namespace {

// The lock guards events, since Execute may push from one thread while the routine pops on
// another.
struct Queue {
    std::mutex lock;
    std::deque<std::function<void()>> events;
};

Queue& EventsQueue() {
    static Queue queue;
    return queue;
}

// The queue's lock does not cover this handle. Execute posts EnsureRunning to the Orvan thread
// instead of touching the handle from elsewhere.
engine::RoutineHandle& Running() {
    static engine::RoutineHandle handle;
    return handle;
}

// The loop has no exit: with an empty queue a pass does nothing and yields again, so later events
// need no new routine. One action per pass spreads a burst, so 10 queued events take 10 passes.
engine::Routine ExecuteByFrame() {
    for (;;) {
        AdsLogAnalyticsExecutor::ExecuteOneActionByFrame();
        co_yield nullptr;
    }
}

} // namespace

// The action is queued before the routine is checked, and the lock is released in between. Actions
// run in the order they were pushed, never inside this call.
void AdsLogAnalyticsExecutor::Execute(std::function<void()> action) {
    {
        std::lock_guard lock(EventsQueue().lock);
        EventsQueue().events.push_back(std::move(action));
    }
    if (runtime::OrvanSyncContext::IsOrvanThread()) {
        EnsureRunning();
    } else {
        runtime::OrvanSyncContext::Post(&AdsLogAnalyticsExecutor::EnsureRunning);
    }
}

void AdsLogAnalyticsExecutor::EnsureRunning() {
    // Many posted calls may arrive for one burst; the check lets the first start the routine and
    // turns the rest into no-ops.
    if (!Running().IsRunning()) {
        Running() = MediationBehavior::Instance()->StartCoroutine(ExecuteByFrame());
    }
}

void AdsLogAnalyticsExecutor::ExecuteOneActionByFrame() {
    std::function<void()> action;
    {
        std::lock_guard lock(EventsQueue().lock);
        if (EventsQueue().events.empty()) {
            return;
        }
        // The action is moved out under the lock but run after it is released. An action that
        // calls Execute would otherwise lock the same non-recursive mutex twice.
        action = std::move(EventsQueue().events.front());
        EventsQueue().events.pop_front();
    }
    try {
        action();
    } catch (const std::exception& e) {
        // One broken send must not stop the routine that sends the rest.
        L::E(std::string("Ads log send failed: ") + e.what());
    }
}

std::size_t AdsLogAnalyticsExecutor::Pending() {
    std::lock_guard lock(EventsQueue().lock);
    return EventsQueue().events.size();
}

void AdsLogAnalyticsExecutor::ResetForTests() {
    {
        std::lock_guard lock(EventsQueue().lock);
        EventsQueue().events.clear();
    }
    // With an empty handle, the next EnsureRunning starts a fresh routine.
    Running() = engine::RoutineHandle{};
}

namespace {
const engine::ResetOnce resetAdsLogAnalyticsExecutor{"OrvanMediation::AdsLogAnalyticsExecutor",
                                                     [] { AdsLogAnalyticsExecutor::ResetForTests(); }};
} // namespace

// AdsLogEventHandler --------------------------------------------------------------------------------

std::string AdsLogEventHandler::GenerateKey(const BasicGroupRequest& group, const AdParameter& unit) {
    // The group's address keeps equal units of two groups apart. A group at address 4096 with step
    // 2 and unit "u7" gives "4096_2_u7". The key means something only while that group object
    // lives.
    return std::to_string(reinterpret_cast<std::uintptr_t>(&group)) + "_" + std::to_string(unit.AdStep) + "_" +
           unit.SdkUnitId();
}

void AdsLogEventHandler::BeforeGroupRequestListStart(const std::vector<std::shared_ptr<BasicGroupRequest>>& groups) {
    // Without request parameters, or for banners, nothing is subscribed, so none of the unit
    // events below are logged.
    if (!ReqParam || ReqParam->Style == ADStyle::Banner) {
        return;
    }
    using Map = std::map<std::string, std::shared_ptr<SingleAdLogEventHandler>>;
    // One map per call, shared by the callbacks of all the groups passed in; it lives as long as
    // any of those subscriptions does.
    auto units = std::make_shared<Map>();
    auto owner = shared_from_this();
    for (const auto& group : groups) {
        // A raw pointer, because a shared one captured in the group's own events would make the
        // group keep itself alive. The callbacks run from that group's events, while it still
        // exists.
        const BasicGroupRequest* identity = group.get();
        auto find = [units,
                     identity](const std::shared_ptr<AdParameter>& unit) -> std::shared_ptr<SingleAdLogEventHandler> {
            if (!unit) {
                return nullptr;
            }
            auto found = units->find(GenerateKey(*identity, *unit));
            if (found == units->end()) {
                // The group reported a unit whose request it never announced: nothing to log against.
                L::E("Ads log has no handler for unit " + unit->SdkUnitId());
                return nullptr;
            }
            return found->second;
        };
        // Creates the handler the other four subscriptions look up, so a unit's request event must
        // precede its results. A repeated request with the same key replaces the handler, and
        // later events go to the new one.
        group->OnSingleRequestEvent.Add([units, identity, owner](const std::shared_ptr<IRequest>& request) {
            if (!request || !request->AdParam()) {
                return;
            }
            auto handler = std::make_shared<SingleAdLogEventHandler>(owner);
            (*units)[GenerateKey(*identity, *request->AdParam())] = handler;
            handler->OnSingleRequestEvent(request);
        });
        group->OnSingleBiddingSuccessEvent.Add([find](const AdPtr& ad) {
            if (auto handler = ad ? find(ad->AdParam()) : nullptr) {
                handler->OnSingleBiddingSuccessEvent(ad);
            }
        });
        group->OnSingleBiddingFailureEvent.Add([find](const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
            if (auto handler = request ? find(request->AdParam()) : nullptr) {
                handler->OnAdsError(AdsErrorType::BiddingError, error);
            }
        });
        group->OnSingleLoadedEvent.Add([find](const AdPtr& ad) {
            if (auto handler = ad ? find(ad->AdParam()) : nullptr) {
                handler->OnSingleLoadedEvent(ad);
            }
        });
        group->OnSingleFailToLoadEvent.Add([find](const std::shared_ptr<IRequest>& request, const ErrorPtr& error) {
            if (auto handler = request ? find(request->AdParam()) : nullptr) {
                handler->OnAdsError(AdsErrorType::LoadError, error);
            }
        });
    }
}

// SingleAdLogEventHandler ---------------------------------------------------------------------------

namespace {

std::int64_t Now() { return Utils::GameTime::GetTimestamps(); }

// Takes the list by value, so a caller passing _baseParameters gets an extended copy and the
// shared base stays unchanged.
std::vector<Kelvra::EventParameter> With(std::vector<Kelvra::EventParameter> parameters,
                                         std::initializer_list<Kelvra::EventParameter> more) {
    parameters.insert(parameters.end(), more.begin(), more.end());
    return parameters;
}

Kelvra::EventParameter Scene(const std::shared_ptr<IMediationAd>& ad) {
    // A null or expired ad casts to null and ends, like an ad without a scene, in a null "scene"
    // parameter; the key is sent either way.
    auto* mediationAd = dynamic_cast<MediationAd*>(ad.get());
    const auto& scene = mediationAd ? mediationAd->GetImpressionScene() : std::optional<std::string>{};
    if (scene) {
        return {"scene", *scene};
    }
    return {"scene", nullptr};
}

} // namespace

SingleAdLogEventHandler::SingleAdLogEventHandler(std::shared_ptr<AdsLogEventHandler> owner)
    : _adsLogEventHandler(std::move(owner)) {
    // Without an owner or request parameters the four keys are still added, with empty strings and
    // zeros, so the set of keys stays the same.
    const RequestParameter* req = _adsLogEventHandler ? _adsLogEventHandler->ReqParam.get() : nullptr;
    _baseParameters.emplace_back("config_id", req ? req->Controller.conf_id : std::string());
    _baseParameters.emplace_back("ad_format", req ? static_cast<int>(req->Style) : 0);
    _baseParameters.emplace_back("load_method", req ? static_cast<int>(req->Controller.concurrent) : 0);
    _baseParameters.emplace_back("placement_id", req ? req->PlacementId : std::string());
}

// Appends to _baseParameters, so it has to run once per handler and before the other events, which
// copy that list. The caller has already checked that the request and its AdParam are set.
void SingleAdLogEventHandler::OnSingleRequestEvent(const std::shared_ptr<IRequest>& request) {
    _adLogInfo.RequestTime = Now();
    const AdParameter& unit = *request->AdParam();
    const RequestParameter* req = _adsLogEventHandler->ReqParam.get();
    // Key "abc" with step 3 gives "abc_3", which tells apart the units of one request.
    _baseParameters.emplace_back("request_id",
                                 (req ? req->RequestKey : std::string()) + "_" + std::to_string(unit.AdStep));
    _baseParameters.emplace_back("platform", static_cast<int>(unit.Platform()));
    _baseParameters.emplace_back("step", static_cast<int>(unit.AdStep));
    _baseParameters.emplace_back("sdk_app_id", unit.SdkAppID());
    _baseParameters.emplace_back("sdk_unit_id", unit.SdkUnitId());
    if (unit.RequestType) {
        _baseParameters.emplace_back("request_type", *unit.RequestType);
    }
    // The two Admob parameters below go into this copy, so they appear in the request event only.
    std::vector<Kelvra::EventParameter> parameters = _baseParameters;
    const auto& conf = _adsLogEventHandler->csConf();
    if (conf && conf->CsPlatform == Core::Platform::Admob && unit.Platform() == Core::Platform::Admob) {
        const auto& chosen = conf->OptimizedSelectCsPlatformRequests;
        auto found = std::find(chosen.begin(), chosen.end(), request->AdParam());
        // Zero-based place among the chosen requests: the third gives 2, and a unit that was not
        // chosen gives -1.
        int order = found == chosen.end() ? -1 : static_cast<int>(found - chosen.begin());
        parameters.emplace_back("admob_cs_tier", static_cast<int>(conf->Level));
        parameters.emplace_back("cs_order", order);
    }
    SendEvent("adslog_request", std::move(parameters), nullptr);
}

void SingleAdLogEventHandler::OnSingleBiddingSuccessEvent(const AdPtr& ad) {
    _adLogInfo.BiddingResponseTime = Now();
    SendEvent("adslog_bidding_response",
              With(_baseParameters,
                   {{"duration", static_cast<long long>(_adLogInfo.BiddingResponseTime - _adLogInfo.RequestTime)}}),
              nullptr);
    auto* mediationAd = dynamic_cast<MediationAd*>(ad.get());
    if (!mediationAd) {
        return;
    }
    // The subscription holds a copy of the parameters rather than the handler; they are complete
    // by now because the request step has run.
    std::vector<Kelvra::EventParameter> parameters = _baseParameters;
    mediationAd->OnBiddingCreativeRequestEvent().Add([parameters](RequestFacebookCreativeReason reason) {
        std::string opportunity;
        switch (reason) {
        case RequestFacebookCreativeReason::AfterWaiting: opportunity = "after_waiting"; break;
        case RequestFacebookCreativeReason::WinBeforeWaiting: opportunity = "win_before_waiting"; break;
        default: throw std::invalid_argument("Unknown reason: " + std::to_string(static_cast<std::int32_t>(reason)));
        }
        SendEvent("adslog_bidding_ad_request", With(parameters, {{"request_opportunity", opportunity}}), nullptr);
    });
}

void SingleAdLogEventHandler::OnSingleLoadedEvent(const AdPtr& ad) {
    // Besides this event's duration, the fill time is the starting point of the impression's
    // duration.
    _adLogInfo.FillTime = Now();
    SendEvent(
        std::string(AdsLogFilled),
        With(_baseParameters, {{"duration", static_cast<long long>(_adLogInfo.FillTime - _adLogInfo.RequestTime)}}),
        ad);
    auto* mediationAd = dynamic_cast<MediationAd*>(ad.get());
    if (!mediationAd) {
        return;
    }
    // The ad keeps this handler for its show; the subscription must not keep the ad.
    auto self = shared_from_this();
    std::weak_ptr<IMediationAd> weakAd = ad;
    mediationAd->OnCallShowMethodEvent().Add([self, weakAd] { self->OnShown(weakAd); });
}

// Runs when the ad's show method is called and subscribes to the outcome from there. An expired ad
// also casts to null and throws here.
void SingleAdLogEventHandler::OnShown(const std::weak_ptr<IMediationAd>& weakAd) {
    auto ad = weakAd.lock();
    auto* fullScreen = dynamic_cast<AbsFullScreenAd*>(ad.get());
    if (!fullScreen) {
        throw std::logic_error("Only support interstitial and reward.");
    }
    auto self = shared_from_this();
    fullScreen->OnAdFailedToShowEvent().Add(
        [self](const ErrorPtr& error) { self->OnAdsError(AdsErrorType::ImpressionError, error); });
    // The duration runs from fill to impression, so it is the time the loaded ad waited: filled at
    // 1000 and seen at 1600 gives 600.
    fullScreen->OnAdImpressionEvent().Add([self, weakAd] {
        auto shown = weakAd.lock();
        self->_adLogInfo.ImpressionTime = Now();
        auto parameters =
            With(self->_baseParameters,
                 {Scene(shown),
                  {"duration", static_cast<long long>(self->_adLogInfo.ImpressionTime - self->_adLogInfo.FillTime)}});
        const RequestParameter* req = self->_adsLogEventHandler->ReqParam.get();
        if (req && req->Controller.concurrent == static_cast<std::int32_t>(ConcurrentMode::CsMax)) {
            auto* tagged = dynamic_cast<ICsMaxTaggedAd*>(shown.get());
            // In CsMax mode "upward" is always sent; an ad without the tag interface reports
            // NotUpwardBecauseTime.
            auto type =
                tagged ? tagged->GetMaxAdImpressionType4CsMax() : MaxAdImpressionType4CsMax::NotUpwardBecauseTime;
            parameters.emplace_back("upward", static_cast<int>(type));
        }
        SendEvent(std::string(AdsLogImp), std::move(parameters), shown);
    });
    fullScreen->OnAdClickedEvent().Add([self, weakAd] {
        // Zero means no impression was recorded before the click, which is reported as -1 instead
        // of a meaningless span.
        long long duration = self->_adLogInfo.ImpressionTime == 0 ? -1 : Now() - self->_adLogInfo.ImpressionTime;
        SendEvent("adslog_click", With(self->_baseParameters, {Scene(weakAd.lock()), {"duration", duration}}), nullptr);
    });
}

void SingleAdLogEventHandler::OnAdsError(AdsErrorType errorType, const ErrorPtr& errorClient) {
    // Code 3 with message "no fill" becomes "3_no fill", and a null error becomes an empty text.
    // The duration below counts from the request, even for an impression error.
    std::string message = errorClient ? std::to_string(errorClient->GetCode()) + "_" + errorClient->GetMessage() : "";
    SendEvent("adslog_error",
              With(_baseParameters, {{"duration", static_cast<long long>(Now() - _adLogInfo.RequestTime)},
                                     {"err_type", static_cast<int>(errorType)},
                                     {"err_msg", FirstChars(message, 99)}}),
              nullptr);
}

void SingleAdLogEventHandler::SendEvent(std::string eventName, std::vector<Kelvra::EventParameter> parameters,
                                        const AdPtr& ad) {
    // Callers pass the ad only for fills and impressions. Its value is added just for Applovin and
    // Admob, and only when positive, so a missing "filled_value" is normal.
    if (ad && ad->AdParam() && (eventName == AdsLogFilled || eventName == AdsLogImp)) {
        const auto platform = ad->AdParam()->Platform();
        if ((platform == Core::Platform::Applovin || platform == Core::Platform::Admob) && ad->GetValue() > 0) {
            parameters.emplace_back("filled_value", ad->GetValue());
        }
    }
    // The value was read above, so the queued action holds only the name and the list and does not
    // keep the ad alive. It is mutable because it moves both out when it runs, which it does once.
    AdsLogAnalyticsExecutor::Execute([name = std::move(eventName), list = std::move(parameters)]() mutable {
        hooks::Call(FormatServices::Get().SendEvent, std::move(name), std::move(list));
    });
}

} // namespace OrvanMediation
