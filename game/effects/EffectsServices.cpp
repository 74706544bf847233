#include "game/effects/EffectsServices.h"

#include "engine/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/hud/CancelLine.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/foundation/ResourceLoad.h"
#include "game/play/PlayServices.h"

namespace game {

EffectsServices& EffectsServices::Get() {
    static EffectsServices services;
    return services;
}

void InstallEffectsSeams() {
    FieldServices& field = FieldServices::Get();
    // Without a current play the pools are out of reach: a bubble going back is released.
    field.Pools = []() -> IBubblePools* { return EffectsContext::PoolManager(); };
    field.RetrieveTrail = []() -> engine::SceneObject* {
        ObjectPoolManager* pool = EffectsContext::PoolManager();
        return pool != nullptr ? pool->RetrieveFallingTrail() : nullptr;
    };
    field.RecycleTrail = [](engine::SceneObject* trail) {
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            pool->RecycleFallingTrail(trail);
        } else {
            ResourceLoad::RemoveSceneObject(trail);
        }
    };
    field.PlayCollected = [](engine::Vector3 at) {
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            if (CollectComponent* effect = pool->RetrieveFallingCollected(); effect != nullptr) {
                effect->Play(at);
            }
        }
    };
    // The play objects' record of the manager serving the play, whether or not a session runs.
    play::PlayServices& play = play::PlayServices::Get();
    play.Pools = []() -> PlayPools* { return ObjectPoolManager::ServingPlayPools(); };
    // Whether the cancel hint is still offered is read from the stored count at every level entry.
    play.CancelLineEnterGame = [] { CancelLine::EnterGame(); };
}

} // namespace game
