#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>

namespace OrvanMediation {

/// A banner size. An absent size is an empty std::optional<ADSize>: two absent sizes compare equal
/// and an absent size differs from every size, as std::optional's operators give.
class ADSize {
public:
    ADSize(std::int32_t width, std::int32_t height, OrvanMediation::Orientation orientation,
           OrvanMediation::BannerType bannerType) noexcept
        : Width(width), Height(height), Orientation(orientation), BannerType(bannerType) {}

    static const ADSize Banner;          ///< 320 x 50
    static const ADSize LeaderBoard;     ///< 728 x 90
    static const ADSize MediumRectangle; ///< 300 x 250

    static ADSize CreateAnchoredAdaptiveAdSize(std::int32_t width, OrvanMediation::Orientation orientation) noexcept;
    static ADSize GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(std::int32_t width) noexcept;
    static ADSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(std::int32_t width) noexcept;
    static ADSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(std::int32_t width) noexcept;

    bool Equals(const ADSize& other) const noexcept;
    /// ((((W ^ 781) * 11 ^ H) * 11 ^ T) * 11) ^ O in wrapping 32-bit arithmetic.
    std::int32_t GetHashCode() const noexcept;

    friend bool operator==(const ADSize& a, const ADSize& b) noexcept { return a.Equals(b); }

    std::int32_t Width;
    std::int32_t Height;
    OrvanMediation::Orientation Orientation;
    OrvanMediation::BannerType BannerType;
};

} // namespace OrvanMediation
