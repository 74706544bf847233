#pragma once

#include "engine/scene/Color.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/TaichiBubble.h"
#include "game/foundation/settings/AssetRef.h"

#include <optional>
#include <vector>

namespace game {

/// What the settings asset says about one bubble colour. A static colour is drawn by the shared
/// bubble template; a dynamic one (a special kind) has a template of its own.
struct Bubble {
    BubbleColor bubble{};
    PrefabRef explosePrefab;   ///< unset: the default explosion
    AudioClipRef exploseAudio; ///< the colour's own explosion sound
    PrefabRef skillPrefab;
    PrefabRef killPrefab;

    virtual ~Bubble() = default;

    BubbleColor Type() const noexcept { return bubble; }
    const PrefabRef& ExplosionPrefab() const noexcept { return explosePrefab; }
    const AudioClipRef& ExplosionAudio() const noexcept { return exploseAudio; }
    const PrefabRef& SkillPrefab() const noexcept { return skillPrefab; }
    const PrefabRef& KilledPrefab() const noexcept { return killPrefab; }

protected:
    Bubble() = default;
    Bubble(const Bubble&) = default;
    Bubble& operator=(const Bubble&) = default;
};

struct StaticBubble final : Bubble {
    PrefabRef effectPrefab;
    SpriteRef sprite;
    engine::Color color; ///< the tint the shared template is drawn with

    const PrefabRef& EffectPrefab() const noexcept { return effectPrefab; }
    const SpriteRef& Sprite() const noexcept { return sprite; }
    const engine::Color& Color() const noexcept { return color; }
};

struct DynamicBubble final : Bubble {
    PrefabRef prefab; ///< the template with the kind's own behaviour

    const PrefabRef& Prefab() const noexcept { return prefab; }
};

// The settings' lists: an absent list is "missing", which the managers tell from an empty one.

struct StaticBubbleSettings {
    std::optional<std::vector<StaticBubble>> staticBubbles;
};

struct DynamicBubbleSettings {
    std::optional<std::vector<DynamicBubble>> dynamicBubbles;
};

struct TaichiBubbleSettings {
    PrefabRef taichiErasePrefab; ///< the two-colour erase effect
    std::optional<std::vector<TaichiBubble>> taichiBubbles;
};

} // namespace game
