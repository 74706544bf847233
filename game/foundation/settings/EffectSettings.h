#pragma once

#include "game/foundation/settings/AssetRef.h"
#include "game/foundation/settings/EaseCurve.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

/// How far and how fast one ring layer of the push-out wave moves (0 is the hit bubble).
struct ExtrusionCondition {
    std::int32_t layer = 0;
    float distance = 0; ///< world units
    float startDelay = 0;
    float outDuration = 0;
    EaseCurve outEase;
    float inDuration = 0;
    EaseCurve inEase;

    std::int32_t Layer() const noexcept { return layer; }
    float Distance() const noexcept { return distance; }
    float StartDelay() const noexcept { return startDelay; }
    float OutDuration() const noexcept { return outDuration; }
    const EaseCurve& OutEase() const noexcept { return outEase; }
    float InDuration() const noexcept { return inDuration; }
    const EaseCurve& InEase() const noexcept { return inEase; }
};

struct ExtrusionSettings {
    std::optional<std::vector<ExtrusionCondition>> extrusionConditions;
};

/// The scale wave of the level start for one group of bubbles.
struct StartAnimationCondition {
    float size1 = 0; ///< the hidden start scale
    float size2 = 0;
    float time1 = 0;
    EaseCurve outEase;
    float size3 = 0;
    float time2 = 0;
    EaseCurve inEase;
    float delay = 0; ///< seconds between successive steps of the wave

    float Size1() const noexcept { return size1; }
    float Size2() const noexcept { return size2; }
    float Size3() const noexcept { return size3; }
    float Time1() const noexcept { return time1; }
    const EaseCurve& OutEase() const noexcept { return outEase; }
    float Time2() const noexcept { return time2; }
    const EaseCurve& InEase() const noexcept { return inEase; }
    float Delay() const noexcept { return delay; }
};

struct StartAnimationSetting {
    float delay = 0;                          ///< added to every bubble's start
    StartAnimationCondition condition;        ///< plain colours without attachments
    StartAnimationCondition conditionSpecial; ///< every other bubble
};

/// Templates of the final-kill sequence's effects.
struct KillSetting {
    PrefabRef BGFXPrefab;
    PrefabRef QiuFXLoopPrefab;
    PrefabRef QiuFXTrailPrefab;
    PrefabRef CommonSend1Prefab;
    PrefabRef CommonSend2Prefab;
    PrefabRef QiuFXBoomPrefab;
    PrefabRef UIFXPrefab;
    PrefabRef QiuFXLinePrefab;
    PrefabRef QiuFXLightPrefab;
};

/// The weights by which attacks choose their targets. The settings asset keeps this piece as it was
/// written; the attack-weight registry reads it with FromJson in its own SaveSettings.
struct AttackWeightSettings {
    std::int32_t bulletAttackCount = 0;
    std::int32_t firePower = 0;
    std::int32_t threeShootBubble = 0;
    std::int32_t burningMeteorAttach = 0;
    std::int32_t siloBubble = 0;
    std::int32_t lightningBubble = 0;
    std::int32_t boomBubble = 0;
    std::int32_t timeBubble = 0;
    std::int32_t jumpBubble = 0;
    std::int32_t hLaserBubble = 0;
    std::int32_t switchArrowBubble = 0;
    std::int32_t rippleBubble = 0;
    std::int32_t cloudBubble = 0;
    std::int32_t hurricaneBubble = 0;
    std::int32_t snowAttach = 0;
    std::int32_t iceAttach = 0;

    std::int32_t BulletAttackCount() const noexcept { return bulletAttackCount; }
    std::int32_t FirePower() const noexcept { return firePower; }
    std::int32_t ThreeShootBubble() const noexcept { return threeShootBubble; }
    std::int32_t BurningMeteorAttach() const noexcept { return burningMeteorAttach; }
    std::int32_t SiloBubble() const noexcept { return siloBubble; }
    std::int32_t LightningBubble() const noexcept { return lightningBubble; }
    std::int32_t BoomBubble() const noexcept { return boomBubble; }
    std::int32_t TimeBubble() const noexcept { return timeBubble; }
    std::int32_t JumpBubble() const noexcept { return jumpBubble; }
    std::int32_t HLaserBubble() const noexcept { return hLaserBubble; }
    std::int32_t SwitchArrowBubble() const noexcept { return switchArrowBubble; }
    std::int32_t RippleBubble() const noexcept { return rippleBubble; }
    std::int32_t CloudBubble() const noexcept { return cloudBubble; }
    std::int32_t HurricaneBubble() const noexcept { return hurricaneBubble; }
    std::int32_t SnowAttach() const noexcept { return snowAttach; }
    std::int32_t IceAttach() const noexcept { return iceAttach; }

    /// Nothing when the piece is missing (null) or is not an object of whole numbers; an absent
    /// field is 0. A rejected piece is written to the engine's error log.
    static std::optional<AttackWeightSettings> FromJson(const nlohmann::json& piece);
};

/// The level order of the level-order experiment: entry i is the 1-based catalogue level played at
/// level index i.
struct LevelHardSettings {
    std::vector<std::int32_t> levelIds;
};

} // namespace game
