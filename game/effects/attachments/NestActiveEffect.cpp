/*
 * Destroys the effect's object once the base class has done its own recycling.
 */
#include "game/effects/attachments/NestActiveEffect.h"

#include "engine/scene/SceneObject.h"

namespace game {

void NestActiveEffect::RecycleSceneObject() {
    AutomicParticleSystemOwner::RecycleSceneObject();
    engine::Object::Destroy(gameObject());
}

} // namespace game
