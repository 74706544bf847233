/*
 * Plays a bubble's burst at a position and, on recycle, hands the effect back to the session's
 * explosion pool by its colour, or destroys the object when there is no colour or no pool manager.
 */
#include "game/effects/pools/BubbleExploseComponent.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"

namespace game {

void BubbleExploseComponent::Play(BubbleColor colour, engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    _bubbleColor = colour;
    engine::SceneObject* object = gameObject();
    object->SetPosition(position);
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
}

void BubbleExploseComponent::RecycleSceneObject() {
    // The colour doubles as the mark that the effect was played. It is copied and cleared before
    // the hand-over, so the effect rests in its pool with no colour until the next Play sets one.
    if (_bubbleColor != BubbleColor{}) {
        const BubbleColor colour = _bubbleColor;
        _bubbleColor = BubbleColor{};
        if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
            pool->RecycleBubbleExplosion(colour, this);
            return;
        }
    }
    engine::Object::Destroy(gameObject());
}

void BubbleExploseComponent::SetRotation(float degrees) { gameObject()->localRotationZ = degrees; }

void ExploseComponent::Play(BubbleColor colour, engine::Vector3 position) {
    BubbleExploseComponent::Play(colour, position);
    // Started only after the base Play has moved and activated the object.
    if (engine::ParticleSystem* particles = P1(); particles != nullptr) {
        particles->Play();
    }
}

engine::ParticleSystem* ExploseComponent::P1() {
    if (_particles == nullptr) {
        _particles = gameObject()->GetComponent<engine::ParticleSystem>();
    }
    return _particles;
}

} // namespace game
