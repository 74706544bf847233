#pragma once

#include "game/foundation/settings/AssetRef.h"
#include "game/foundation/settings/BubbleSettings.h"
#include "game/foundation/settings/EffectSettings.h"
#include "game/foundation/settings/ElementSettings.h"
#include "game/foundation/settings/ShakeSettings.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace game {

/// The game's settings asset: three numbers of its own and one piece per area, each taken by that
/// area's manager (Quenmark::FlushSettings). An unset optional is a missing piece. Pieces whose
/// managers live in later layers (boom, falling, attack weights, ability evaluation, difficulty,
/// daily tasks) are kept as written, for their managers to read; null when absent.
struct GameSettings {
    static constexpr std::string_view AssetKey = "asset_GameSettings";

    float raycastMaxDistance = 0;
    float shootSpeed = 0;
    float rocketSpeed = 0;
    PrefabRef bubblePrefab;
    nlohmann::json boomSettings;
    std::optional<ExtrusionSettings> extrusionSettings;
    nlohmann::json fallingSettings;
    std::optional<StaticBubbleSettings> staticBubblesOpt;
    std::optional<DynamicBubbleSettings> dynamicBubbles;
    std::optional<TaichiBubbleSettings> taichiBubblesOpt;
    std::optional<AttachmentSettings> attachments;
    std::optional<TreasureSettings> treasures;
    std::optional<DecoratorSettings> decorators;
    std::optional<SpecialElementSettings> specialElements;
    std::optional<PropSettings> propSettings;
    std::optional<ShakeSettings> shakeSettings;
    std::optional<StartAnimationSetting> startAnimationSetting;
    std::optional<KillSetting> killSetting;
    std::optional<BubbleSpriteSettings> bubbleSpriteSettings;
    nlohmann::json attackWeightSettings;
    nlohmann::json abilityEvaluation10Settings;
    nlohmann::json ddaConfig10Settings;
    nlohmann::json taskConfigSettings;
    std::optional<LevelHardSettings> levelHardSettings;

    /// Reads the asset from its JSON text. Nothing when the text is not a JSON object. A piece
    /// that does not read (a field of the wrong kind) is left missing and written to the engine's
    /// error log, so that its manager reports it when the settings are taken.
    static std::optional<GameSettings> Parse(std::string_view json);
    static std::optional<GameSettings> FromJson(const nlohmann::json& asset);
    /// The shipped asset (the built-in resource "asset_GameSettings"); nothing when it is absent
    /// or not an object, with an error line.
    static std::optional<GameSettings> Load();
};

} // namespace game
