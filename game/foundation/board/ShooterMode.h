#pragma once

#include <cstdint>

namespace game {

/// What a release of the aim fires.
enum class ShooterMode : std::int32_t {
    Default = -1, ///< none chosen yet
    Bubble = 0,
    Bomb = 1,
    Nectar = 2, ///< the rainbow booster
    Laser = 3,  ///< the horizontal laser
    Rocket = 4,
    MultiShot = 5, ///< has no mode object
    Kill = 6,      ///< the final flurry
};

} // namespace game
