#pragma once

#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/ShooterMode.h"

#include <cstdint>

namespace game {

/// The look of the aim track. Note that the numbers differ from the bubble colours' from Pink on.
enum class TrackMode : std::int32_t {
    Invalidate = 0,
    Red = 1,
    Yellow = 2,
    Blue = 3,
    Green = 4,
    Pink = 5,
    Orange = 6,
    Cyan = 7,
    Bomb = 8,
    Nectar = 9,
    Laser = 10,
    Rocket = 11,
    Kill = 12,
    Pink_2 = 13,
};

namespace TrackModeExtension {

/// The look of a plain colour; Invalidate for any other value.
TrackMode ToTrackMode(BubbleColor color) noexcept;
/// The look of a booster mode (mode + 7); Invalidate for the others, Kill included.
TrackMode ToTrackMode(ShooterMode mode) noexcept;

} // namespace TrackModeExtension

} // namespace game
