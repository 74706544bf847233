#pragma once

#include "mediation/engine/core/AdValue.h"
#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace OrvanMediation {

/// A paid impression, as the revenue subscribers receive it.
class AdRevenuePaidInfo {
public:
    AdRevenuePaidInfo(OrvanMediation::ADStyle adStyle, Core::Platform platformId, std::string unitId,
                      std::optional<OrvanMediation::AdValue> adValue)
        : AdStyle(adStyle), PlatformId(platformId), UnitId(std::move(unitId)), AdValue(std::move(adValue)) {}
    virtual ~AdRevenuePaidInfo() = default;

    OrvanMediation::ADStyle AdStyle;
    Core::Platform PlatformId; ///< the mediating network that delivered the ad
    std::string UnitId;
    std::optional<OrvanMediation::AdValue> AdValue;
    std::string PlacementName;
    std::int32_t NetworkId = -1; ///< the network that served the ad (behind MAX, the real one)
    std::string NetworkName;
    std::string NetworkPlacement;

    /// "AdInfo => AdStyle: ..., PlatformId: ..., ..." with all eight members; an absent value prints empty.
    std::string ToString() const;
};

/// The winning loaded full-screen ad, for the winner event.
class AdInfo final : public AdRevenuePaidInfo {
public:
    using AdRevenuePaidInfo::AdRevenuePaidInfo;
};

} // namespace OrvanMediation
