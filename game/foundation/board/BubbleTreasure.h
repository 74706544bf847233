#pragma once

#include <cstdint>

namespace game {

/// Gem kinds, one per simple colour.
enum class BubbleTreasure : std::int32_t {
    DIAMOND_RED = 1,
    DIAMOND_YELLOW = 2,
    DIAMOND_BLUE = 3,
    DIAMOND_PINK = 4,
    DIAMOND_ORANGE = 5,
    DIAMOND_CYAN = 6,
    DIAMOND_GREEN = 7,
};

namespace BubbleTreasureExtension {

/// treasure - 1, unchecked: callers index their gem tables with it.
constexpr int Index(BubbleTreasure treasure) noexcept { return static_cast<int>(treasure) - 1; }
constexpr int Value(BubbleTreasure treasure) noexcept { return static_cast<int>(treasure); }
constexpr BubbleTreasure ToTreasure(int value) noexcept { return static_cast<BubbleTreasure>(value); }

} // namespace BubbleTreasureExtension

} // namespace game
