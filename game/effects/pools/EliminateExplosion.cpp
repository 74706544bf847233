/*
 * Shows the burst of a special elimination and returns it to the pool of its elimination kind,
 * falling back to the plain explosion's recycling when it has no kind.
 */
#include "game/effects/pools/EliminateExplosion.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"

namespace game {

void EliminateExplosion::Play(engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    engine::SceneObject* object = gameObject();
    object->SetPosition(position);
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
}

void EliminateExplosion::RecycleSceneObject() {
    if (static_cast<int>(eliminate) <= 0) {
        // Play with a position alone sets no colour, so an effect without a kind that was started
        // that way is destroyed by the base.
        BubbleExploseComponent::RecycleSceneObject();
        return;
    }
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        pools->RecycleEliminate(eliminate, this);
        return;
    }
    engine::Object::Destroy(gameObject());
}

} // namespace game
