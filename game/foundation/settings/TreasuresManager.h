#pragma once

#include "game/foundation/settings/ElementSettings.h"

#include <map>

namespace game {

struct GameSettings;

/// The gems' pictures and the treasure decorator's template, filled once from the settings asset.
class TreasuresManager {
public:
    /// Throws ArgumentError naming the first missing piece; the list must not be empty.
    static void SaveSettings(const GameSettings* settings);
    /// The gem's picture, or unset.
    static SpriteRef Sprite(int treasure);
    /// The gem's background picture, or unset.
    static SpriteRef Bg(int treasure);
    static const PrefabRef& TreasurePrefab() noexcept;
    static const std::map<BubbleTreasure, SpriteRef>& TreasureImages() noexcept;
    static const std::map<BubbleTreasure, SpriteRef>& TreasureBgImages() noexcept;
    static void ResetForTests();
};

} // namespace game
