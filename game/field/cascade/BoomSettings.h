#pragma once

#include "engine/media/AudioClip.h"
#include "game/field/cascade/Eliminate.h"
#include "game/foundation/settings/AssetRef.h"
#include "game/foundation/settings/SceneObjectTemplate.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// One pacing rule of the cascade, as the settings list them.
struct BoomCondition {
    std::int32_t maxTurns = 0;  ///< the largest ring count this rule covers
    std::int32_t boomRings = 1; ///< rings burst in one cascade step
    float delay = 0;            ///< unscaled seconds before each step after the first

    int MaxTurns() const noexcept { return maxTurns; }
    int BoomRings() const noexcept { return boomRings; }
    float Delay() const noexcept { return delay; }
    /// The rings one step bursts: a value of 1 or less still bursts one.
    int RingsPerStep() const noexcept { return std::max(1, boomRings); }

    bool operator==(const BoomCondition&) const = default;
};

/// The template object of one elimination effect.
struct EliminateObject {
    ExplosionEffect explosion = ExplosionEffect::None;
    SceneObjectTemplate eliminatePrefab;
};

/// The explosion part of the game's settings asset. A list that is absent differs from an empty one.
struct BoomSettings {
    /// Turns a template object's name into the template.
    using PrefabResolver = game::PrefabResolver;

    /// Reads the piece as the settings asset keeps it: sounds and template objects by name, effects
    /// by name ("Nectar") or number. Nothing for a null piece. A list of the wrong kind is left
    /// absent and an entry that does not read is skipped, each with an error line, so that
    /// BoomManager::SaveSettings reports what is missing. Without a resolver a template makes an
    /// empty object of that name (the headless stand-in for instantiating it).
    static std::optional<BoomSettings> FromJson(const nlohmann::json& piece, const PrefabResolver& resolve = {});

    std::optional<std::vector<engine::AudioClipRef>> exploseAudio; ///< the default sounds, at least one
    SceneObjectTemplate defaultExplosionPrefab; ///< for a bubble colour without an explosion of its own
    PrefabRef defaultExplosionPrefabName;       ///< the template's name
    std::optional<std::vector<EliminateObject>> eliminateHandles;
    std::optional<std::vector<BoomCondition>> boomConditions; ///< at least one, by rising maxTurns
    engine::AudioClipRef coinExploseAudio;                    ///< optional
};

} // namespace game
