#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace OrvanMediation {

class AbsFullScreenAd;
class AdParameter;
class RequestParameter;

using FullScreenAdPtr = std::shared_ptr<AbsFullScreenAd>;

/// The loaded full-screen ads of one format between loading and showing. A load session's winner
/// (dispatch source Result) is a first-level ad (L1), every other ready ad a second-level one (L2).
/// Ads older than 30 minutes are disposed whenever the cache is read. Every operation but
/// GetInstance, NotifyBeforeGroupRequestListStart and RemoveCachedAds throws off the main thread.
class AdCacheHolder {
public:
    /// The style's cache, made once under a lock on first use; it lives for the process. Any thread.
    static AdCacheHolder& GetInstance(ADStyle adStyle);

    void Put(const FullScreenAdPtr& ad);
    /// Two winners and a third ready ad; one winner when the rewarded placement asks MAX only.
    bool IsReady();
    int CachedCount();
    int L1CachedCount();
    int L2CachedCount();
    /// The best ready L1 ad, taken out of the cache; the caller owns it.
    FullScreenAdPtr TryGetL1CachedAd();
    /// The best ready ad of either level, taken out of the cache.
    FullScreenAdPtr TryGetAd();
    /// "{L1}_{L2}".
    std::string GetCacheInfo();
    /// The configured unit ids of every cached AdMob ad, ready or not.
    std::set<std::string> GetCachedAdMobUnits();
    /// A rewarded request about to run its groups: whether it asks MAX units only.
    void NotifyBeforeGroupRequestListStart(const std::shared_ptr<RequestParameter>& requestParam,
                                           const std::vector<std::shared_ptr<AdParameter>>* adParameters);
    /// Only tests use it (TestSupport): takes (without disposing) the ads of these configured unit ids out.
    void RemoveCachedAds(const std::vector<std::string>& unitIds);

    ADStyle Style() const noexcept { return _adStyle; }
    bool RewardAndOnlyRequestApplovinMax() const noexcept { return _isRewardAndOnlyRequestApplovinMax; }
    /// Every ad in the list, in the order put (tests).
    const std::vector<FullScreenAdPtr>& Ads() const noexcept { return _cachedAds; }
    /// Empties every cache without disposing (tests).
    static void ResetForTests();

private:
    explicit AdCacheHolder(ADStyle adStyle) : _adStyle(adStyle) {}
    void RemoveAndDisposeInvalidateAd();

    std::vector<FullScreenAdPtr> _cachedAds;
    ADStyle _adStyle;
    bool _isRewardAndOnlyRequestApplovinMax = false;
};

} // namespace OrvanMediation
