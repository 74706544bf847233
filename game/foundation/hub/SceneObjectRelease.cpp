/*
 * Offers the object to the ReleaseSceneObject hook first and destroys it only when the hook does
 * not report it as released.
 */
#include "game/foundation/hub/SceneObjectRelease.h"

#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"

namespace game {

void SceneObjectRelease::RemoveSceneObject(engine::SceneObject* sceneObject) {
    if (sceneObject == nullptr) {
        return;
    }
    if (hooks::Ask(FoundationServices::Get().ReleaseSceneObject, sceneObject)) {
        return;
    }
    engine::Object::Destroy(sceneObject);
}

} // namespace game
