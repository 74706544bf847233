#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/settings/EaseCurve.h"

#include <optional>
#include <vector>

namespace game {

/// One level of screen shake.
struct ShakeConfig {
    engine::Vector3 strength; ///< per axis, world units
    int vibrato = 10;
    float duration = 0;    ///< seconds, when the caller gives none
    float randomness = 90; ///< degrees
    bool fadeOut = false;
    EaseCurve shakeEase; ///< unset: the tween's own

    const engine::Vector3& Strength() const noexcept { return strength; }
    int Vibrato() const noexcept { return vibrato; }
    float Duration() const noexcept { return duration; }
    float Randomness() const noexcept { return randomness; }
    bool FadeOut() const noexcept { return fadeOut; }
    const EaseCurve& ShakeEase() const noexcept { return shakeEase; }
};

/// The shake levels: the index in the list is the level. An entry may be empty (written as null),
/// which keeps the levels after it in place.
struct ShakeSettings {
    std::optional<std::vector<std::optional<ShakeConfig>>> shakeConfigs;

    /// The level's configuration, nullptr for an empty entry. Throws MissingReferenceError
    /// "未配置ShakeConfigs" without a list and ArgumentOutOfRangeError outside [0, count).
    const ShakeConfig* GetConfig(int level) const;
};

} // namespace game
