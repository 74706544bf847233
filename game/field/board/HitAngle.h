#pragma once

#include "game/foundation/common/EnumFlags.h"

#include <cstdint>

namespace game {

/// The six neighbour directions in integer degrees: 0 is straight up and angles grow
/// counterclockwise, so Left is 90 and Right is 270.
enum class HitAngle : std::int32_t {
    TopLeft = 30,
    Left = 90,
    BottomLeft = 150,
    BottomRight = 210,
    Right = 270,
    TopRight = 330,
};

/// A direction as bits: Horizontal picks the row itself, Top the row above, Right the right side.
enum class Arrow : std::int32_t {
    None = 0,
    Top = 1,
    Right = 2,
    Horizontal = 4,
};

template <>
struct EnableEnumFlags<Arrow> : std::true_type {};

constexpr bool Any(Arrow a) noexcept { return a != Arrow::None; }

constexpr int Value(HitAngle angle) noexcept { return static_cast<int>(angle); }

} // namespace game
