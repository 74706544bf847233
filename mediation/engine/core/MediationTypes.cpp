/*
 * Gives the log text of the mediation enums. Each ToString overload looks for the member's name in
 * a switch and hands the result, null when no case matched, to the shared Named helper, which
 * picks between the name and the number. A code that came in by a cast thus still prints as
 * something readable.
 */
#include "mediation/engine/core/MediationTypes.h"

namespace OrvanMediation {

namespace {
// A null name means the switch found no member. The cast to std::int32_t loses nothing, since the
// enums passed here have that base type.
template <typename E>
std::string Named(const char* name, E value) {
    return name != nullptr ? std::string(name) : std::to_string(static_cast<std::int32_t>(value));
}
} // namespace

std::string ToString(ADStyle style) {
    const char* name = nullptr;
    // No default case, so a style such as 3 leaves the name null and prints as "3".
    switch (style) {
    case ADStyle::Banner: name = "Banner"; break;
    case ADStyle::Interstitial: name = "Interstitial"; break;
    case ADStyle::Reward: name = "Reward"; break;
    }
    return Named(name, style);
}

std::string ToString(Core::Platform platform) {
    const char* name = nullptr;
    // The ids are not consecutive: 50025 gives "Adx" and 50027 "Applovin", while 50026 has no
    // member and prints as "50026".
    switch (platform) {
    case Core::Platform::CoreFramework: name = "CoreFramework"; break;
    case Core::Platform::Facebook: name = "Facebook"; break;
    case Core::Platform::Admob: name = "Admob"; break;
    case Core::Platform::Applovin: name = "Applovin"; break;
    case Core::Platform::Aps: name = "Aps"; break;
    case Core::Platform::Adx: name = "Adx"; break;
    }
    return Named(name, platform);
}

std::string ToString(PlatformStatus status) {
    const char* name = nullptr;
    switch (status) {
    case PlatformStatus::Running: name = "Running"; break;
    case PlatformStatus::Paused: name = "Paused"; break;
    case PlatformStatus::Discard: name = "Discard"; break;
    }
    return Named(name, status);
}

std::string ToString(ADPosition position) {
    const char* name = nullptr;
    // Center has the value 6, so a position of 2 prints as "2" and not as "Center".
    switch (position) {
    case ADPosition::Top: name = "Top"; break;
    case ADPosition::Bottom: name = "Bottom"; break;
    case ADPosition::Center: name = "Center"; break;
    }
    return Named(name, position);
}

std::string ToString(BannerType type) {
    const char* name = nullptr;
    switch (type) {
    case BannerType::Standard: name = "Standard"; break;
    case BannerType::SmartBanner: name = "SmartBanner"; break;
    case BannerType::AnchoredAdaptive: name = "AnchoredAdaptive"; break;
    }
    return Named(name, type);
}

std::string ToString(Orientation orientation) {
    const char* name = nullptr;
    switch (orientation) {
    case Orientation::Current: name = "Current"; break;
    case Orientation::Landscape: name = "Landscape"; break;
    case Orientation::Portrait: name = "Portrait"; break;
    }
    return Named(name, orientation);
}

std::string ToString(ConcurrentMode mode) {
    const char* name = nullptr;
    // The codes have gaps: 1028 gives "CsV11", but 1027 and 1029 match no case and print as
    // numbers.
    switch (mode) {
    case ConcurrentMode::BiddingNonBidding: name = "BiddingNonBidding"; break;
    case ConcurrentMode::CsMax: name = "CsMax"; break;
    case ConcurrentMode::CsV10: name = "CsV10"; break;
    case ConcurrentMode::CsV11: name = "CsV11"; break;
    case ConcurrentMode::CsMaxV5: name = "CsMaxV5"; break;
    case ConcurrentMode::CsMaxV6: name = "CsMaxV6"; break;
    case ConcurrentMode::CsMaxV7: name = "CsMaxV7"; break;
    }
    return Named(name, mode);
}

} // namespace OrvanMediation
