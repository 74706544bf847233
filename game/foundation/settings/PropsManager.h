#pragma once

#include "game/foundation/settings/ElementSettings.h"

#include <map>

namespace game {

struct GameSettings;

/// The boosters' effect templates, the selection marker and the common click effect, filled once
/// from the settings asset.
class PropsManager {
public:
    /// Throws ArgumentError naming the first missing piece. An empty list is accepted.
    static void SaveSettings(const GameSettings* settings);
    /// The booster's record, or nothing.
    static const PropConfig* Config(int prop);
    static const PrefabRef& SelectionPrefab() noexcept;
    static const PrefabRef& CommonClickPrefab() noexcept;
    static const std::map<BubbleProp, PropConfig>& Configs() noexcept;
    static void ResetForTests();
};

} // namespace game
