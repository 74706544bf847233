/*
 * `Play` records which kind of attachment broke and places its effect, and `RecycleSceneObject`
 * uses that kind to pick the pool it returns to.
 */
#include "game/effects/pools/AttachExploseComponent.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/foundation/hub/SceneObjectRelease.h"

namespace game {

void AttachExploseComponent::Play(BubbleAttachment kind, engine::Vector3 position) {
    AutomicParticleSystemOwner::Play();
    attachment = kind;
    engine::SceneObject* object = gameObject();
    object->SetPosition(position);
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
}

void AttachExploseComponent::RecycleSceneObject() {
    // Copied before the field is cleared: the pool needs the kind, while the object must go back
    // without one.
    const BubbleAttachment kind = attachment;
    attachment = BubbleAttachment::None;
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        pool->RecycleAttachmentExplose(kind, this);
    } else {
        SceneObjectRelease::RemoveSceneObject(gameObject());
    }
}

} // namespace game
