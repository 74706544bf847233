#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// The ad format.
enum class ADStyle : std::int32_t { Banner = 0, Interstitial = 1, Reward = 2 };

namespace Core {
/// The ad networks, by their service ids; declared in this order.
enum class Platform : std::int32_t {
    CoreFramework = 0,
    Facebook = 50001,
    Admob = 50002,
    Applovin = 50027,
    Aps = 50030,
    Adx = 50025,
};
} // namespace Core

enum class PlatformStatus : std::int32_t { Running = 0, Paused = 1, Discard = 2 };

/// Banner position; Center is 6, not 2.
enum class ADPosition : std::int32_t { Top = 0, Bottom = 1, Center = 6 };

enum class BannerType : std::int32_t { Standard = 0, SmartBanner = 1, AnchoredAdaptive = 2 };

enum class Orientation : std::int32_t { Current = 0, Landscape = 1, Portrait = 2 };

/// The controller-logic codes of the mediation service.
enum class ConcurrentMode : std::int32_t {
    BiddingNonBidding = 1024,
    CsMax = 1025,
    CsV10 = 1026,
    CsV11 = 1028,
    CsMaxV5 = 1030,
    CsMaxV6 = 1031,
    CsMaxV7 = 1032,
};

// Member names as the logs print them; a value without a member prints as its number.
std::string ToString(ADStyle style);
std::string ToString(Core::Platform platform);
std::string ToString(PlatformStatus status);
std::string ToString(ADPosition position);
std::string ToString(BannerType type);
std::string ToString(Orientation orientation);
std::string ToString(ConcurrentMode mode);

} // namespace OrvanMediation
