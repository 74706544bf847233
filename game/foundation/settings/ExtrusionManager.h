#pragma once

#include "game/foundation/settings/EffectSettings.h"

#include <vector>

namespace game {

struct GameSettings;

/// The push-out wave of a shot that does not match, layer by layer.
class ExtrusionManager {
public:
    /// Throws ArgumentError naming the first missing piece; the list must not be empty.
    static void SaveSettings(const GameSettings* settings);
    /// The deepest layer the wave reaches: the number of conditions minus 1.
    static int GetExtrusionCount() noexcept;
    /// The first condition in list order for the layer; throws std::runtime_error
    /// "查找挤压条件失败." when there is none.
    static const ExtrusionCondition& GetExtrusionCondition(int layer);
    static const std::vector<ExtrusionCondition>& ExtrusionConditions() noexcept;
    static void ResetForTests();
};

} // namespace game
