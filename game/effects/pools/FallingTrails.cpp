/*
 * Connects the falling animator to the effect pools through three hooks, so the animator needs no
 * knowledge of the pool manager.
 */
#include "game/effects/pools/FallingTrails.h"

#include "engine/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/BubbleFallingAnimator.h"
#include "game/foundation/ResourceLoad.h"

namespace game {

void InstallFallingTrailPools() {
    auto& hooks = BubbleFallingAnimator::Callbacks();
    // Each hook looks the manager up when it is called and captures nothing, so one installation
    // serves successive plays. Without a manager the animator gets no trail.
    hooks.RetrieveTrail = []() -> engine::SceneObject* {
        ObjectPoolManager* pool = EffectsContext::PoolManager();
        return pool != nullptr ? pool->RetrieveFallingTrail() : nullptr;
    };
    hooks.RecycleTrail = [](engine::SceneObject* trail) {
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            pool->RecycleFallingTrail(trail);
        } else {
            // A trail can outlive the play that lent it; with no pool to take it, it is removed
            // from the scene.
            ResourceLoad::RemoveSceneObject(trail);
        }
    };
    hooks.PlayCollected = [](engine::Vector3 at) {
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            if (CollectComponent* effect = pool->RetrieveFallingCollected(); effect != nullptr) {
                effect->Play(at);
            }
        }
    };
}

} // namespace game
