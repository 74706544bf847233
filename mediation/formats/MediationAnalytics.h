#pragma once

#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/facade/MediationApiImpl.h"
#include "mediation/formats/MediationAds.h"
#include "runtime/services/IAnalysis.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The funnel of every ad the library loads and shows, as analytics events "<format>_ad_<action>":
// the decorator in front of the request API reports requests, fills and failures; an ad named by a
// trigger (full-screen) or shown (banner) reports its show, impression, click, revenue, display
// failure, reward outcome and close. Main thread.

namespace OrvanMediation {

/// Per ad format, the last single load attempt, trigger and impression (ms since 1970; 0: not yet).
struct AdLastActionTime {
    std::int64_t LastReqTime = 0;
    std::int64_t LastTriggerTime = 0;
    std::int64_t LastImpTime = 0;
};

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void OnLoadAdSingle(ADStyle adStyle) = 0;
    virtual void OnAdRequest(const RequestParameter& reqParam) = 0;
    virtual void OnAdLoaded(const AdPtr& ad, std::int64_t requestTime) = 0;
    virtual void OnAdLoadFailed(const RequestParameter& reqParam, std::int64_t requestTime,
                                const IAdErrorClient* error) = 0;
    virtual void OnFullScreenTrigger(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                     const std::string& triggerScene, const std::string& unitId, const AdPtr& ad,
                                     const std::shared_ptr<ExtraLocalParams>& extraLocalParams) = 0;
    virtual void OnAdShow(const MediationAd& ad) = 0;
    virtual void OnAdDisplayFailed(const MediationAd& ad, const IAdErrorClient* error) = 0;
    virtual void OnAdImpression(const MediationAd& ad) = 0;
    virtual void OnAdClick(const MediationAd& ad) = 0;
    virtual void OnAdPaid(const MediationAd& ad, const AdValue* adValue, const ExtraParamsPtr& extraParams) = 0;
    virtual void OnRewardOver(const MediationAd& ad, bool rewarded) = 0;
    virtual void OnAdClose(const MediationAd& ad) = 0;
};

/// The two moments of a bidding-value report.
enum class BiAdAction { Impression, Click };

class AnalyticsEventHandler final : public IEventHandler {
public:
    void OnLoadAdSingle(ADStyle adStyle) override;
    void OnAdRequest(const RequestParameter& reqParam) override;
    void OnAdLoaded(const AdPtr& ad, std::int64_t requestTime) override;
    void OnAdLoadFailed(const RequestParameter& reqParam, std::int64_t requestTime,
                        const IAdErrorClient* error) override;
    void OnFullScreenTrigger(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                             const std::string& triggerScene, const std::string& unitId, const AdPtr& ad,
                             const std::shared_ptr<ExtraLocalParams>& extraLocalParams) override;
    void OnAdShow(const MediationAd& ad) override;
    void OnAdDisplayFailed(const MediationAd& ad, const IAdErrorClient* error) override;
    void OnAdImpression(const MediationAd& ad) override;
    void OnAdClick(const MediationAd& ad) override;
    void OnAdPaid(const MediationAd& ad, const AdValue* adValue, const ExtraParamsPtr& extraParams) override;
    void OnRewardOver(const MediationAd& ad, bool rewarded) override;
    void OnAdClose(const MediationAd& ad) override;

    /// "banner", "interstitial" or "reward", "_ad_" and the action; a rewarded ad's "display_failed"
    /// is "display_faile".
    static std::string GenerateEventName(ADStyle adStyle, std::string_view action);
    /// The caller's parameters, then the request's, the ad's and the library's; sent through the
    /// library's analytics.
    static void SendEvent(const std::string& eventName, const RequestParameter* reqParam, const IMediationAd* ad,
                          std::vector<Kelvra::EventParameter> parameters);
    /// "{code}_{message}", at most 100 characters.
    static std::string ConcatErrorMessage(const IAdErrorClient* errorClient);
    static std::map<ADStyle, AdLastActionTime>& AdLastActionTimeDict();

    /// The bidding-value report after an impression or click of an ad under a CsV10 or CsV11
    /// controller: AdMob and Facebook-bidding ads only.
    static void OnBiAdEvent(const MediationAd& ad, BiAdAction action);
    /// The Facebook-bidding value estimate from the neighbours' values (-1: none), in micros of USD
    /// (halves to even); the unit's configured eCPM where the neighbours give nothing above 0.
    static std::int64_t EstimateFbBidValue(double higherValue, double lowerValue, double ecpm);
    /// Broadcasts the estimate as the ad's revenue (network 50001, no callback extras).
    static void OnUacCalled4FBBid(const MediationAd& ad, const std::optional<std::string>& higherUnitId,
                                  double higherValue, const std::optional<std::string>& lowerUnitId, double lowerValue);
    /// The "paid" event of the ad's format.
    static void OnAdPaidImpl(const MediationAd& ad, const AdValue* adValue, const ExtraParamsPtr& extraParams);
    /// The times back to "not yet" (tests).
    static void ResetForTests();
};

/// The decorator in front of the request API that reports each load's request and outcome.
class MediationAnalyticApi final : public MergeMediationApi {
public:
    using MergeMediationApi::MergeMediationApi;

    /// Installs the one decorator as the facade's API delegate (again: changes nothing).
    static void Proxy();
    static IEventHandler& Handler();

    void LoadBanner(std::shared_ptr<BannerRequestParameter> request, SessionCallback onSessionCallback) override;
    std::shared_ptr<IAdPopper> LoadInterstitial(std::shared_ptr<RequestParameter> request,
                                                FullScreenAdCallback onSingleLoaded,
                                                SessionCallback onSessionCallback) override;
    std::shared_ptr<IAdPopper> LoadReward(std::shared_ptr<RequestParameter> request,
                                          FullScreenAdCallback onSingleLoaded,
                                          SessionCallback onSessionCallback) override;

    /// Every single load attempt of a loader.
    static void CallLoadAdEventSingle(ADStyle adStyle);
    /// The game triggered a full-screen ad; `ad` is the cached ad about to show, or none. The ad is
    /// tracked from its first show on.
    static void CallFullScreenTriggerEvent(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                           const std::string& triggerScene, const std::string& unitId, const AdPtr& ad,
                                           const std::shared_ptr<ExtraLocalParams>& extraLocalParams);
    /// A trigger refused for consent; throws std::out_of_range("adStyle") for a banner.
    static void TriggerFullscreenWhenUmpNotAllowed(ADStyle adStyle);
    /// A banner's first show, before it raises its first-show event.
    static void CallShowBanner(const IMediationAd& ad);
    static void CallShowBannerEveryTime(const IMediationAd& ad);
    static void TrackAdBehaviorOnCallShow(const std::shared_ptr<MediationAd>& ad);
    /// With the library log on at the call: the ad's first show and its later callbacks as request
    /// trace lines ("Out").
    static void LogAdBehaviorOnCallShow(const std::shared_ptr<MediationAd>& ad);
};

} // namespace OrvanMediation
