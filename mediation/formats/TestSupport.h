#pragma once

#include "mediation/engine/core/OnlyUseByTest.h"

#include <string>
#include <vector>

namespace OrvanMediation {

/// What tests of the library reach into.
class TestSupport : public OnlyUseByTest {
public:
    /// Takes the ads of these configured unit ids out of the interstitial, then the rewarded,
    /// loaded-ad cache (on the main thread, later when called from elsewhere).
    static void RemoveCachedAds(const std::vector<std::string>& unitIds);
};

} // namespace OrvanMediation
