#pragma once

#include "engine/scene/Color.h"
#include "game/foundation/settings/AssetRef.h"
#include "game/foundation/settings/BubbleSettings.h"

#include <map>
#include <memory>

namespace engine {
class SceneObject;
}

namespace game {

struct GameSettings;

/// Every bubble colour's record, the two-colour pictures and the shared bubble template, filled
/// once from the settings asset and read-only afterwards. Main thread only.
class BubblesManager {
public:
    /// Throws ArgumentError naming the first missing piece; what was stored before it stays.
    static void SaveSettings(const GameSettings* settings);

    /// The colour's record; nullptr for 0. Throws KeyNotFoundError for a colour without one.
    static const Bubble* Config(int color);
    /// False for 0 or less; throws KeyNotFoundError for an unconfigured colour.
    static bool IsDynamic(int color);
    /// The colour's explosion, else the default explosion; unset for 0 or less.
    static PrefabRef ExplosionPrefab(int color);
    /// The sprite of a static colour; unset otherwise.
    static SpriteRef GetStaticSprite(int color);
    /// The tint of a static colour; fully transparent otherwise.
    static engine::Color GetRenderColor(int color);
    static engine::SceneObject* InstantiateBubble();
    /// Throws ArgumentError "BubbleColor value {0} is not support!" for 0 or less,
    /// std::runtime_error "BubbleColor {0} is not found config!" for a colour without a record and
    /// "dynamicBubble {0} is not config prefab!" for a dynamic colour without a template.
    static engine::SceneObject* InstantiateBubble(int color);
    /// The picture for key colour + second colour * 256; unset when there is none.
    static SpriteRef GetTaijiSprite(int flag);

    static const PrefabRef& DefaultPrefab() noexcept;
    static const PrefabRef& TaichiErasePrefab() noexcept;
    static const std::map<int, std::unique_ptr<const Bubble>>& BubbleCache() noexcept;
    static const std::map<int, SpriteRef>& TaijiPools() noexcept;

    /// Empties every store. For tests.
    static void ResetForTests();
};

} // namespace game
