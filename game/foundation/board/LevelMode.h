#pragma once

#include <cstdint>
#include <string_view>

namespace game {

/// The goal of a level.
enum class LevelMode : std::int32_t {
    BUBBLE_EMIT = 0,     ///< clear the bubbles
    DIAMOND_COLLECT = 1, ///< collect the gems
    BEAT_BOSS = 2,       ///< beat the boss
};

/// The display label each mode carries; empty for a value outside the enumeration.
constexpr std::string_view LevelModeLabel(LevelMode mode) noexcept {
    switch (mode) {
    case LevelMode::BUBBLE_EMIT: return "消灭泡泡";
    case LevelMode::DIAMOND_COLLECT: return "收集钻石";
    case LevelMode::BEAT_BOSS: return "击败Boss";
    }
    return {};
}

} // namespace game
