/*
 * Plays a particle burst in one given colour on the object's own system and on its first three
 * children, so the order of the children matters. Play builds one gradient, hands it to the
 * systems that exist, then places and shows the object. Recycling prefers the pool manager and
 * removes the object only when there is none.
 */
#include "game/effects/follow/TaijiExplosionComponent.h"

#include "engine/scene/Gradient.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"

namespace game {

engine::ParticleSystem* TaijiExplosionComponent::RingPS() {
    if (!_ringParticleSystem) {
        _ringParticleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
    }
    return _ringParticleSystem.Get();
}

engine::ParticleSystem* TaijiExplosionComponent::Spark(engine::Handle<engine::ParticleSystem>& field,
                                                       std::size_t child) {
    // The index is checked first, so an object with fewer children gives nullptr, which Play
    // skips. A failed lookup leaves the field empty and is tried again on the next call.
    if (!field) {
        const auto& children = gameObject()->children();
        if (child < children.size()) {
            field = children[child]->GetComponent<engine::ParticleSystem>();
        }
    }
    return field.Get();
}

engine::ParticleSystem* TaijiExplosionComponent::SPS0() { return Spark(_spark1, 0); }
engine::ParticleSystem* TaijiExplosionComponent::SPS1() { return Spark(_spark2, 1); }
engine::ParticleSystem* TaijiExplosionComponent::SPS2() { return Spark(_spark3, 2); }

void TaijiExplosionComponent::Play(engine::Color color, engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    engine::Gradient gradient;
    // Both colour keys are the same and only alpha runs from 1 at time 0 to 0 at time 1.
    gradient.SetKeys({{color, 0}, {color, 1}}, {{1, 0}, {0, 1}});
    for (engine::ParticleSystem* system : {RingPS(), SPS0(), SPS1(), SPS2()}) {
        if (system != nullptr) {
            system->colorOverLifetime = gradient;
        }
    }
    engine::SceneObject* object = gameObject();
    // Moved before it is activated, so an inactive burst does not appear at its previous place.
    object->SetPosition(position);
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
}

void TaijiExplosionComponent::RecycleSceneObject() {
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        pools->RecycleTaijiExplosion(this);
        return;
    }
    SceneObjectRelease::RemoveSceneObject(gameObject());
}

} // namespace game
