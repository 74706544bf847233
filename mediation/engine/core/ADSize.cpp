/*
 * Defines the fixed banner sizes, the factories for adaptive ones, and equality with a matching
 * hash. The three width-based factories differ only in the orientation they pass to
 * CreateAnchoredAdaptiveAdSize.
 */
#include "mediation/engine/core/ADSize.h"

namespace OrvanMediation {

const ADSize ADSize::Banner(320, 50, OrvanMediation::Orientation::Current, OrvanMediation::BannerType::Standard);
const ADSize ADSize::LeaderBoard(728, 90, OrvanMediation::Orientation::Current, OrvanMediation::BannerType::Standard);
const ADSize ADSize::MediumRectangle(300, 250, OrvanMediation::Orientation::Current,
                                     OrvanMediation::BannerType::Standard);

ADSize ADSize::CreateAnchoredAdaptiveAdSize(std::int32_t width, OrvanMediation::Orientation orientation) noexcept {
    // Only the width is known here, so the height is stored as 0. Two adaptive sizes of equal
    // width still differ if their orientations do.
    return ADSize(width, 0, orientation, OrvanMediation::BannerType::AnchoredAdaptive);
}

ADSize ADSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(std::int32_t width) noexcept {
    return CreateAnchoredAdaptiveAdSize(width, OrvanMediation::Orientation::Landscape);
}

ADSize ADSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(std::int32_t width) noexcept {
    return CreateAnchoredAdaptiveAdSize(width, OrvanMediation::Orientation::Portrait);
}

ADSize ADSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(std::int32_t width) noexcept {
    return CreateAnchoredAdaptiveAdSize(width, OrvanMediation::Orientation::Current);
}

// Compares the same four members that GetHashCode mixes; keep the two in step so that equal sizes
// hash alike.
bool ADSize::Equals(const ADSize& other) const noexcept {
    return Width == other.Width && Height == other.Height && BannerType == other.BannerType &&
           Orientation == other.Orientation;
}

std::int32_t ADSize::GetHashCode() const noexcept {
    // Unsigned arithmetic wraps as the 32-bit signed original does, without overflow.
    std::uint32_t h = static_cast<std::uint32_t>(Width) ^ 781u;
    // Multiplication binds before ^. For 320 x 50, 320 ^ 781 is 589, times 11 is 6479, and ^ 50
    // gives 6525.
    h = h * 11u ^ static_cast<std::uint32_t>(Height);
    h = h * 11u ^ static_cast<std::uint32_t>(BannerType);
    h = h * 11u ^ static_cast<std::uint32_t>(Orientation);
    return static_cast<std::int32_t>(h);
}

} // namespace OrvanMediation
