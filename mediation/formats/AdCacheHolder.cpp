/*
 * Keeps loaded full-screen ads in one list per ad style and hands out the best one on request.
 * Counting or taking ads first sweeps out the dead ones, so even a call that looks like a plain
 * read can dispose ads. The lock covers only the table of caches; the lists rely on being used
 * from one thread. An ad's level is not stored here but read from its dispatch source at each
 * count, so an ad can change level while it is cached.
 */
#include "mediation/formats/AdCacheHolder.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/requests/AdFinder.h"
#include "mediation/formats/MediationAds.h"
#include "runtime/async/OrvanSyncContext.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace OrvanMediation {

namespace {

std::mutex& TableLock() {
    // Built on the first call, so the lock exists even if another file's static initialiser asks
    // for a cache.
    static std::mutex lock;
    return lock;
}

std::map<ADStyle, std::unique_ptr<AdCacheHolder>>& InstanceDict() {
    static std::map<ADStyle, std::unique_ptr<AdCacheHolder>> table;
    return table;
}

bool IsMax(const AbsFullScreenAd& ad) { return ad.AdParam() && ad.AdParam()->Platform() == Core::Platform::Applovin; }

bool IsL1(const AbsFullScreenAd& ad) { return ad.DispatchSource() == DispatchSource::Result; }

} // namespace

AdCacheHolder& AdCacheHolder::GetInstance(ADStyle adStyle) {
    std::lock_guard lock(TableLock());
    auto& slot = InstanceDict()[adStyle];
    if (!slot) {
        // The constructor is private, which std::make_unique could not reach.
        slot.reset(new AdCacheHolder(adStyle));
    }
    return *slot;
}

void AdCacheHolder::ResetForTests() {
    std::lock_guard lock(TableLock());
    // The caches are emptied, not deleted, so references handed out by GetInstance stay valid.
    for (auto& [style, cache] : InstanceDict()) {
        cache->_cachedAds.clear();
        cache->_isRewardAndOnlyRequestApplovinMax = false;
    }
}

void AdCacheHolder::RemoveAndDisposeInvalidateAd() {
    // Walking backwards means erasing entry i does not shift the entries still to be visited.
    for (std::size_t i = _cachedAds.size(); i-- > 0;) {
        // This copy keeps the ad alive between the erase and Dispose, when the list may have held
        // the last reference.
        const FullScreenAdPtr ad = _cachedAds[i];
        const bool expired = ad->Invalidate();
        // A MAX rewarded ad that stopped being ready never becomes ready again.
        const bool deadMax = _adStyle == ADStyle::Reward && IsMax(*ad) && !ad->IsReady();
        if (expired || deadMax) {
            _cachedAds.erase(_cachedAds.begin() + static_cast<std::ptrdiff_t>(i));
            ad->Dispose();
        }
    }
}

void AdCacheHolder::Put(const FullScreenAdPtr& ad) {
    runtime::OrvanSyncContext::CheckOrvanContext();
    if (!ad) {
        return;
    }
    ad->OnDispatchSourceChanged().Add([](DispatchSource, DispatchSource) {});
    if (_adStyle == ADStyle::Reward && IsMax(*ad)) {
        const bool duplicate = std::any_of(_cachedAds.begin(), _cachedAds.end(), [&](const FullScreenAdPtr& cached) {
            // IsMax is tested first because it also proves that AdParam is not null.
            return IsMax(*cached) && cached->AdParam()->ReqSdkUnitId == ad->AdParam()->ReqSdkUnitId;
        });
        if (duplicate) {
            return;
        }
    }
    // Each accepted ad enters as second level. It counts as first level only once its source is
    // set to Result, which therefore has to happen after Put, not before.
    ad->SetDispatchSource(DispatchSource::Unknown);
    _cachedAds.push_back(ad);
}

bool AdCacheHolder::IsReady() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    if (_cachedAds.empty()) {
        return false;
    }
    if (_isRewardAndOnlyRequestApplovinMax) {
        return L1CachedCount() >= 1;
    }
    // CachedCount includes the winners. Two winners alone give 2 and 2, which is not ready; two
    // winners and one other give 2 and 3, which is. Three winners also pass.
    return L1CachedCount() >= 2 && CachedCount() > 2;
}

int AdCacheHolder::CachedCount() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    RemoveAndDisposeInvalidateAd();
    // Ads that are not ready but not dead either stay in the list uncounted, so this can be lower
    // than the list's size.
    return static_cast<int>(
        std::count_if(_cachedAds.begin(), _cachedAds.end(), [](const FullScreenAdPtr& ad) { return ad->IsReady(); }));
}

int AdCacheHolder::L1CachedCount() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    RemoveAndDisposeInvalidateAd();
    return static_cast<int>(std::count_if(_cachedAds.begin(), _cachedAds.end(),
                                          [](const FullScreenAdPtr& ad) { return ad->IsReady() && IsL1(*ad); }));
}

int AdCacheHolder::L2CachedCount() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    RemoveAndDisposeInvalidateAd();
    return static_cast<int>(std::count_if(_cachedAds.begin(), _cachedAds.end(),
                                          [](const FullScreenAdPtr& ad) { return ad->IsReady() && !IsL1(*ad); }));
}

FullScreenAdPtr AdCacheHolder::TryGetL1CachedAd() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    RemoveAndDisposeInvalidateAd();
    const std::function<bool(const AbsFullScreenAd&)> l1 = [](const AbsFullScreenAd& ad) { return IsL1(ad); };
    return AdFinder::FindBestAd4Cache<AbsFullScreenAd>(_cachedAds, l1);
}

FullScreenAdPtr AdCacheHolder::TryGetAd() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    RemoveAndDisposeInvalidateAd();
    return AdFinder::FindBestAd4Cache<AbsFullScreenAd>(_cachedAds);
}

std::string AdCacheHolder::GetCacheInfo() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    const int l1 = L1CachedCount();
    const int l2 = L2CachedCount();
    return std::to_string(l1) + "_" + std::to_string(l2);
}

std::set<std::string> AdCacheHolder::GetCachedAdMobUnits() {
    runtime::OrvanSyncContext::CheckOrvanContext();
    RemoveAndDisposeInvalidateAd();
    std::set<std::string> units;
    for (const auto& ad : _cachedAds) {
        if (ad->AdParam() && ad->AdParam()->Platform() == Core::Platform::Admob) {
            units.insert(ad->AdParam()->SdkUnitId());
        }
    }
    return units;
}

void AdCacheHolder::NotifyBeforeGroupRequestListStart(const std::shared_ptr<RequestParameter>& requestParam,
                                                      const std::vector<std::shared_ptr<AdParameter>>* adParameters) {
    if (!requestParam || requestParam->Style != ADStyle::Reward) {
        return;
    }
    // No list at all counts as MAX only, and so does an empty one, because all_of is true for an
    // empty range. A null unit makes the answer false. Requests of other styles return above and
    // leave the flag as it was.
    if (adParameters == nullptr) {
        _isRewardAndOnlyRequestApplovinMax = true;
        return;
    }
    _isRewardAndOnlyRequestApplovinMax =
        std::all_of(adParameters->begin(), adParameters->end(), [](const std::shared_ptr<AdParameter>& unit) {
            return unit && unit->Platform() == Core::Platform::Applovin;
        });
}

void AdCacheHolder::RemoveCachedAds(const std::vector<std::string>& unitIds) {
    if (unitIds.empty()) {
        return;
    }
    // The ids are captured by value because the step may run after the caller's vector is gone.
    auto remove = [this, unitIds] {
        // The loop walks a copy, since erasing from the list being walked would invalidate its
        // iterators. The copy also keeps each ad, and so the unit reference used in the log line,
        // alive after the erase.
        const std::vector<FullScreenAdPtr> copy = _cachedAds;
        for (const auto& ad : copy) {
            const std::string& unit = ad->AdParam()->SdkUnitId();
            if (std::find(unitIds.begin(), unitIds.end(), unit) != unitIds.end()) {
                _cachedAds.erase(std::find(_cachedAds.begin(), _cachedAds.end(), ad));
                engine::Console::Log("CS--OnlyUsed4Test remove cached ad for [" + unit + "]");
            }
        }
    };
    runtime::OrvanSyncContext::Post(remove);
}

namespace {
// The cached ads go between tests.
const engine::ResetOnce resetAdCacheHolder{"OrvanMediation::AdCacheHolder", [] { AdCacheHolder::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
