#pragma once

#include "game/foundation/LevelMode.h"

#include <cstdint>

namespace game {

/// One catalogue level: its goal, bullets, star thresholds, difficulty and boosters. Fields in the
/// catalogue's order; the layout and preset bullets come with the catalogue.
struct Level {
    LevelMode levelMode = LevelMode::BUBBLE_EMIT;
    std::int32_t bulletCount = 0;
    std::int32_t star1 = 0;
    std::int32_t star2 = 0;
    std::int32_t star3 = 0;
    bool isDifficultLevel = false;
    bool isExHardLevel = false;
    std::int32_t propsMask = 0; ///< LevelProps bits of the boosters offered
};

} // namespace game
