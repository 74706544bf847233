/*
 * Passes the same unit ids to both full-screen caches, so a caller need not know an id's format.
 */
#include "mediation/formats/TestSupport.h"

#include "mediation/formats/AdCacheHolder.h"

namespace OrvanMediation {

void TestSupport::RemoveCachedAds(const std::vector<std::string>& unitIds) {
    AdCacheHolder::GetInstance(ADStyle::Interstitial).RemoveCachedAds(unitIds);
    AdCacheHolder::GetInstance(ADStyle::Reward).RemoveCachedAds(unitIds);
}

} // namespace OrvanMediation
