/*
 * Places two particle effects of falling bubbles and ends them: the collected effect returns to
 * its pool or is destroyed without one, while the drop effect is destroyed only when no pool
 * manager is registered.
 */
#include "game/effects/pools/CollectComponent.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"

namespace game {

void CollectComponent::Play(engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    // Only the position is set; the object must already be active.
    gameObject()->SetPosition(position);
}

void CollectComponent::Recycle() {
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleFallingCollected(this);
    } else {
        engine::Object::Destroy(gameObject());
    }
}

void DropComponent::Play(engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    gameObject()->SetPosition(position);
}

void DropComponent::Recycle() {
    if (EffectsContext::PoolManager() == nullptr) {
        engine::Object::Destroy(gameObject());
    }
}

} // namespace game
