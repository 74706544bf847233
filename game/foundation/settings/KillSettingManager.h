#pragma once

#include "game/foundation/settings/EffectSettings.h"

#include <optional>

namespace game {

struct GameSettings;

/// The effect templates of the final-kill sequence.
class KillSettingManager {
public:
    /// Throws ArgumentError naming the first missing piece.
    static void SaveSettings(const GameSettings* settings);
    /// Nothing until the settings were taken.
    static const std::optional<KillSetting>& condition() noexcept;
    static void ResetForTests();
};

} // namespace game
