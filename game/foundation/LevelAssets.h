#pragma once

#include "game/foundation/BubbleDecorator.h"

#include <cstdint>

namespace game {

/// The level catalogue's helpers for the packed `colors` and `decorators` words of a cell.
class LevelAssets {
public:
    /// The main kind: bits 0-7.
    static constexpr int GetColor(int colors) noexcept { return colors & 0xFF; }
    /// The second colour: bits 8-10.
    static constexpr int GetComposeColor(int colors) noexcept {
        return static_cast<int>((static_cast<std::uint32_t>(colors) >> 8) & 7u);
    }
    static constexpr bool ContainsDecorator(int decorators, BubbleDecorator decorator) noexcept {
        return (decorators & static_cast<int>(decorator)) != 0;
    }
};

} // namespace game
