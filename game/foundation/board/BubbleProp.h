#pragma once

#include <cstdint>

namespace game {

/// Booster kinds of the props settings.
enum class BubbleProp : std::int32_t { Bomb = 1, Nectar = 2, Laser = 3, Rocket = 4 };

namespace BubblePropExtension {

/// prop - 1 for Bomb ... Rocket. Throws std::out_of_range naming "prop" for any other value.
int Index(BubbleProp prop);

} // namespace BubblePropExtension

} // namespace game
