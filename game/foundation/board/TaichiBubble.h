#pragma once

#include "game/foundation/board/BubbleColor.h"

#include <string>

namespace game {

/// A two-colour bubble picture of the settings asset, filed under its Flags value.
struct TaichiBubble {
    BubbleColor bubble{};        ///< the main colour
    BubbleColor composeBubble{}; ///< the second colour
    std::string sprite;          ///< the picture's asset name

    BubbleColor Type() const noexcept { return bubble; }
    BubbleColor ComposeType() const noexcept { return composeBubble; }
    const std::string& Sprite() const noexcept { return sprite; }
    /// The packing of a board cell's colours: main + second x 256.
    int Flags() const noexcept {
        return BubbleColorExtension::Value(bubble) + BubbleColorExtension::Value(composeBubble) * 256;
    }
};

} // namespace game
