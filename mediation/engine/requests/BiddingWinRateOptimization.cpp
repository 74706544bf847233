/*
 * Keeps a running picture of one load's auction and re-judges it after each change. The
 * constructor counts the Facebook units and lists the AdMob and MAX units as outstanding; the
 * OnSingleAd callbacks then move entries between these lists. Each change, and each step of the
 * timer routine, ends in TryNotifyWhetherToLoadAdCreative, which decides now or leaves the matter
 * to the next call. A decision is final for its bid, because the delegate remembers that it was
 * notified.
 */
#include "mediation/engine/requests/BiddingWinRateOptimization.h"

#include "engine/core/Routine.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/facade/MediationBehavior.h"

#include <algorithm>
#include <stdexcept>

namespace OrvanMediation {

namespace {

bool IsCompared(Core::Platform platform) {
    return platform == Core::Platform::Admob || platform == Core::Platform::Applovin;
}

bool IsBidding(const std::shared_ptr<AdParameter>& unit) {
    return unit && unit->Platform() == Core::Platform::Facebook;
}

// The owner is taken by value, so the coroutine frame keeps the object alive until the last window
// opens. The waits add up: 3 seconds, then 4 more, makes 7.
engine::Routine Windows(std::shared_ptr<BiddingWinRateOptimization> owner) {
    engine::WaitForSecondsRealtime first{3.0f};
    co_yield first;
    owner->SetTimeSpan(BiddingWinRateOptimization::TimeSpan::TIME_SPAN_3_7);
    engine::WaitForSecondsRealtime second{4.0f};
    co_yield second;
    owner->SetTimeSpan(BiddingWinRateOptimization::TimeSpan::TIME_SPAN_7_MAX);
}

} // namespace

// An ad that is no IBiddingAdController answers false, and the decision then leaves it alone.
bool BiddingWinRateOptimization::BiddingAdDelegate::IsInterceptAdCreativeRequest() const {
    auto* controller = dynamic_cast<IBiddingAdController*>(MediationAd.get());
    return controller && controller->IsInterceptAdCreativeRequest();
}

void BiddingWinRateOptimization::BiddingAdDelegate::TryNotifyLoadAdCreative(RequestFacebookCreativeReason reason) {
    if (_isNotified) {
        return;
    }
    // Checked before the flag is set, so a bad reason throws and leaves the bid undecided.
    if (reason != RequestFacebookCreativeReason::WinBeforeWaiting &&
        reason != RequestFacebookCreativeReason::AfterWaiting) {
        throw std::invalid_argument("Unknown reason: " + std::to_string(static_cast<std::int32_t>(reason)));
    }
    // Set before the controller is called, so a call that comes back here cannot notify the same
    // bid twice.
    _isNotified = true;
    if (auto* controller = dynamic_cast<IBiddingAdController*>(MediationAd.get())) {
        controller->NotifyLoadAdCreative(reason);
    }
}

void BiddingWinRateOptimization::BiddingAdDelegate::TryNotifyNotLoadAdCreative(const std::string&) {
    if (_isNotified) {
        return;
    }
    _isNotified = true;
    if (auto* controller = dynamic_cast<IBiddingAdController*>(MediationAd.get())) {
        controller->NotifyNotLoadAdCreative();
    }
}

BiddingWinRateOptimization::BiddingWinRateOptimization(const BaseLogic& logic)
    : BiddingWinRateOptimization(logic.ReqParam(), logic.GetAdParameterList()) {}

BiddingWinRateOptimization::BiddingWinRateOptimization(std::shared_ptr<RequestParameter> reqParam,
                                                       const std::vector<AdParameterPtr>& units)
    : _reqParam(std::move(reqParam)) {
    // Null units and units of other platforms are left out and play no part in the decision.
    for (const auto& unit : units) {
        if (IsBidding(unit)) {
            ++_biddingCount;
        } else if (unit && IsCompared(unit->Platform())) {
            _requestingComparedAdParameterList.push_back(unit);
        }
    }
}

void BiddingWinRateOptimization::Start() {
    // Never stopped: it runs to its end even after the load has ended.
    MediationBehavior::Instance()->StartCoroutine(Windows(shared_from_this()));
}

// Re-judges at once, because a new window can settle a bid even when no ad event arrives.
void BiddingWinRateOptimization::SetTimeSpan(TimeSpan span) {
    _timeSpan = span;
    TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdRequest(const std::shared_ptr<IRequest>& request) {
    if (!request || !IsBidding(request->AdParam())) {
        return;
    }
    // Interception is switched on per unit at the proxied client. BaseRequest::Start raises its
    // request event ahead of RequestImpl, which leaves room to do this before the network is
    // asked.
    auto* unitRequest = dynamic_cast<BaseRequest*>(request.get());
    auto* api = unitRequest ? dynamic_cast<IBiddingAdApi*>(unitRequest->GetProxyClient().get()) : nullptr;
    if (api) {
        api->SetInterceptAdCreativeRequest(request->AdParam()->ReqSdkUnitId, true);
    }
}

void BiddingWinRateOptimization::OnSingleAdBiddingSuccess(const AdPtr& ad) {
    if (!ad || !IsBidding(ad->AdParam())) {
        return;
    }
    _successBiddingAds.push_back(std::make_shared<BiddingAdDelegate>(ad));
    TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdBiddingFailure(const std::shared_ptr<IRequest>& request, const ErrorPtr&) {
    if (!request || !IsBidding(request->AdParam())) {
        return;
    }
    // The count stands for bids that came in or still may. With 3 Facebook units and 1 failure it
    // is 2, so two successful bids complete the set.
    --_biddingCount;
    TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdLoaded(const AdPtr& ad) {
    if (!ad || !ad->AdParam() || !IsCompared(ad->AdParam()->Platform())) {
        return;
    }
    _successComparedAdList.push_back(ad);
    // Dropped before the decision, or the unit's estimate would still count beside the real value.
    // A unit estimated at 5 that loads at 2 should hold back bids up to 2, not 5.
    RemoveRequesting(ad->AdParam());
    TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::OnSingleAdFailToLoad(const std::shared_ptr<IRequest>& request, const ErrorPtr&) {
    if (!request || !request->AdParam() || !IsCompared(request->AdParam()->Platform())) {
        return;
    }
    RemoveRequesting(request->AdParam());
    TryNotifyWhetherToLoadAdCreative();
}

void BiddingWinRateOptimization::RemoveRequesting(const std::shared_ptr<AdParameter>& unit) {
    // Matches by pointer, so the ad or request must carry the same AdParameter object that the
    // constructor was given.
    std::erase(_requestingComparedAdParameterList, unit);
}

void BiddingWinRateOptimization::TryNotifyWhetherToLoadAdCreative() {
    if (_successBiddingAds.empty()) {
        return;
    }
    std::shared_ptr<BiddingAdDelegate> best = _successBiddingAds.front();
    for (const auto& bid : _successBiddingAds) {
        // Strictly greater, so the earliest of equal bids stays the best.
        if (bid->MediationAd->GetValue() > best->MediationAd->GetValue()) {
            best = bid;
        }
    }
    // A decided best bid ends the matter until a higher bid arrives, which then gets a decision of
    // its own.
    if (!best->IsInterceptAdCreativeRequest() || best->IsNotified()) {
        return;
    }
    // Losing bids are turned down at once, even while the best one still has to wait.
    for (const auto& bid : _successBiddingAds) {
        if (bid != best) {
            bid->TryNotifyNotLoadAdCreative("not the best bid");
        }
    }
    // In the first 3 seconds a missing bid could still be higher, so the best waits until every
    // remaining bid is in.
    if (_timeSpan == TimeSpan::TIME_SPAN_0_3 && _biddingCount != static_cast<int>(_successBiddingAds.size())) {
        return;
    }
    const double v = best->MediationAd->GetValue();
    // Starts below zero, so with no compared ad loaded a bid worth 0 is not turned down.
    double m = -1;
    for (const auto& ad : _successComparedAdList) {
        m = std::max(m, ad->GetValue());
    }
    // A tie goes to the ad already loaded: a bid of 3 against a loaded 3 does not fetch its
    // creative.
    if (v <= m) {
        best->TryNotifyNotLoadAdCreative("a loaded ad is worth as much");
        return;
    }
    // From 7 seconds on, only loaded ads count; units still requesting can no longer hold the bid
    // back.
    if (_timeSpan == TimeSpan::TIME_SPAN_7_MAX) {
        best->TryNotifyLoadAdCreative(RequestFacebookCreativeReason::AfterWaiting);
        return;
    }
    bool outstandingMax = false;
    for (const auto& unit : _requestingComparedAdParameterList) {
        m = std::max(m, static_cast<double>(unit->ECpm()));
        outstandingMax = outstandingMax || unit->Platform() == Core::Platform::Applovin;
    }
    // A MAX unit still loading may fill at the floor or above. With estimates up to 4 and a floor
    // of 6.5, the bid has to beat 6.5.
    if (outstandingMax && _reqParam) {
        m = std::max(m, _reqParam->FloorPrice);
    }
    // If the bid is not higher, nothing is sent and it stays open. A bid of 5 against an
    // outstanding estimate of 6 waits for that unit's result or for the last window.
    if (v > m) {
        best->TryNotifyLoadAdCreative(RequestFacebookCreativeReason::WinBeforeWaiting);
    }
}

} // namespace OrvanMediation
