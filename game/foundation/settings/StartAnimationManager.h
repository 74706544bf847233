#pragma once

#include "game/foundation/settings/EffectSettings.h"

#include <optional>

namespace game {

struct GameSettings;

/// The level-start animation of the bubbles.
class StartAnimationManager {
public:
    /// Throws ArgumentError naming the first missing piece.
    static void SaveSettings(const GameSettings* settings);
    /// Nothing until the settings were taken.
    static const std::optional<StartAnimationSetting>& Conditions() noexcept;
    static void ResetForTests();
};

} // namespace game
