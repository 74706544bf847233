/*
 * Builds the one-line text of a paid impression, printing the platform as its number and leaving
 * nothing after the AdValue label when there is no value.
 */
#include "mediation/engine/core/AdRevenuePaidInfo.h"

namespace OrvanMediation {

std::string AdRevenuePaidInfo::ToString() const {
    return "AdInfo => AdStyle: " + OrvanMediation::ToString(AdStyle) +
           ", PlatformId: " + std::to_string(static_cast<std::int32_t>(PlatformId)) + ", UnitId: " + UnitId +
           ", AdValue: " + (AdValue ? AdValue->ToString() : std::string()) + ", PlacementName: " + PlacementName +
           ", NetworkId: " + std::to_string(NetworkId) + ", NetworkName: " + NetworkName +
           ", NetworkPlacement: " + NetworkPlacement;
}

} // namespace OrvanMediation
