#pragma once

#include "game/foundation/settings/ElementSettings.h"

#include <optional>

namespace game {

struct GameSettings;

/// The special elements' templates (eggs, bosses, ghosts, missiles, silo explosions).
class ElementsManager {
public:
    /// Throws ArgumentError without a settings asset; the special elements may be missing.
    static void SaveSettings(const GameSettings* settings);
    /// Nothing when the asset has no special elements.
    static const std::optional<SpecialElementSettings>& Settings() noexcept;
    static void ResetForTests();
};

} // namespace game
