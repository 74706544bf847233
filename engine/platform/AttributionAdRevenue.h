#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// The attribution SDK's record of one paid ad impression, handed to the SDK as it is.
struct AttributionAdRevenue {
    std::string source; ///< the mediation that reported it
    std::optional<double> revenue;
    std::string currency;
    std::optional<std::int32_t> adImpressionsCount;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

} // namespace engine
