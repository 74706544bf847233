/*
 * Plays a pooled explosion at a given point and pins a hidden marker to a bubble. The explosion
 * goes back to the pool manager while there is one; otherwise its object is removed. The marker
 * keeps a handle to its bubble and copies the bubble's position once, at initialisation, so later
 * moves are not followed here.
 */
#include "game/effects/tools/Missile.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/hub/SceneObjectRelease.h"

namespace game {

void MissileExplosionComponent::Play(engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    engine::SceneObject* object = gameObject();
    object->SetPosition(position);
    // The move comes first, so an explosion switched on here appears at the new place and not at
    // its last one.
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
    if (auto* particles = object->GetComponent<engine::ParticleSystem>(); particles != nullptr) {
        particles->Play();
    }
}

void MissileExplosionComponent::RecycleSceneObject() {
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleMissileExplosion(this);
    } else {
        SceneObjectRelease::RemoveSceneObject(gameObject());
    }
}

BubbleComponent* MissileTarget::Bubble() const { return _bubble.Get(); }

void MissileTarget::OnInitialize(BubbleElement element, BubbleComponent* bubble) {
    _elementType = element;
    _bubble = bubble;
    gameObject()->SetActive(false);
    if (bubble != nullptr && bubble->gameObject() != nullptr) {
        gameObject()->SetPosition(bubble->gameObject()->position());
    }
}

} // namespace game
