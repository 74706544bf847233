#pragma once

#include <cstdint>

namespace game {

/// The goal of a level.
enum class LevelMode : std::int32_t {
    BUBBLE_EMIT = 0,     ///< clear the bubbles
    DIAMOND_COLLECT = 1, ///< collect the gems
    BEAT_BOSS = 2,       ///< beat the boss
};

} // namespace game
