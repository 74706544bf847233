#pragma once

#include "game/foundation/common/EnumFlags.h"

#include <cstdint>

namespace game {

/// Bit set in bits 0-6 of a cell's flags word; bits 7-8 hold the default arrow direction.
enum class BubbleFlags : std::int32_t {
    None = 0,
    Adhesion = 1, ///< the cell holds the field up like the ceiling row
    MissileTarget = 2,
    Clockwise = 4,
    MetalState = 8,
    CloudState = 16,
    VineGrowBottom = 32,
    AddSubtractState = 64,
};

template <>
struct EnableEnumFlags<BubbleFlags> : std::true_type {};

namespace BubbleFlagsExtension {

/// Bits of the flags word that are flags; the default arrow sits above them.
inline constexpr std::int32_t FlagBitsMask = 0x7F;
inline constexpr int DefaultArrowShift = 7;

/// The start direction of the arrow kinds: 0 Left, 1 TopLeft, 2 TopRight, 3 Right.
constexpr int GetDefaultArrow(std::int32_t flags) noexcept {
    return static_cast<int>((static_cast<std::uint32_t>(flags) >> DefaultArrowShift) & 3u);
}
constexpr int GetDefaultArrow(BubbleFlags flags) noexcept { return GetDefaultArrow(static_cast<std::int32_t>(flags)); }

/// Keeps the flag bits 0-6 and puts `val` in bits 7 and up.
constexpr std::int32_t SetDefaultArrow(std::int32_t flags, int val) noexcept {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(flags) & FlagBitsMask) |
                                     (static_cast<std::uint32_t>(val) << DefaultArrowShift));
}
constexpr BubbleFlags SetDefaultArrow(BubbleFlags flags, int val) noexcept {
    return static_cast<BubbleFlags>(SetDefaultArrow(static_cast<std::int32_t>(flags), val));
}

/// Adhesion 0 ... VineGrowBottom 5. Throws std::out_of_range naming "flags" for any other value.
int Index(BubbleFlags flags);

constexpr int Value(BubbleFlags flags) noexcept { return static_cast<int>(flags); }

} // namespace BubbleFlagsExtension

} // namespace game
