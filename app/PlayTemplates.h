#pragma once

#include "game/effects/pools/ObjectPoolSettings.h"
#include "game/foundation/board/BubbleProp.h"
#include "game/foundation/settings/AssetRef.h"

namespace engine {
class SceneObject;
}

namespace game::app {

/// The play scene's templates for the playground pools, made in code: there is no asset loader
/// on this machine, so every kind of the cell vocabulary, every attachment, decorator and pooled
/// effect gets a plain object of the right shape. Bubbles carry their collider on the default
/// layer with the bubble tag, so the aim's casts find them.
class PlayTemplates {
public:
    /// The radius of a bubble's collider: a little under the bubble's own, so a shot can slip
    /// past two bubbles that only touch.
    static constexpr float BubbleColliderRadius = 0.3f;
    /// The aim track and the booster's preview cells draw above the bubbles.
    static constexpr int TrackSortingOrder = 100;

    /// Every template the pool manager reads, with `playLayer` as the layer of live objects.
    static ObjectPoolSettings PoolSettings(engine::SceneObject* playLayer);

    /// A new object of a booster template the prop configurations name: the loop carries the
    /// booster's picture, its sound and its trails ("Hj_TrailFX", "Word_Par"), an explosion its
    /// particles and its "Circle", the entry and ready effects an animator. nullptr for any other name.
    static engine::SceneObject* PropPrefab(const PrefabRef& prefab);

    /// The booster's picture: the icon of its button in the bottom bar, armed in the gun, flying to
    /// its button when bought.
    static const char* PropSprite(BubbleProp prop) noexcept;
};

} // namespace game::app
