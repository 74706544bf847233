/*
 * Gives a scene object back: the installed releaser is asked first, and the object is destroyed
 * when none is set or it returns false.
 */
#include "game/foundation/hub/ResourceLoad.h"

#include "engine/scene/SceneObject.h"

#include <utility>

namespace game {

namespace {

ResourceLoad::Releaser& CurrentReleaser() {
    static ResourceLoad::Releaser releaser;
    return releaser;
}

} // namespace

void ResourceLoad::RemoveSceneObject(engine::SceneObject* sceneObject) {
    if (sceneObject == nullptr) {
        return;
    }
    // A true result means the releaser took the object, so it must not be destroyed as well.
    if (const Releaser& release = CurrentReleaser(); release && release(sceneObject)) {
        return;
    }
    engine::Object::Destroy(sceneObject);
}

void ResourceLoad::SetReleaser(Releaser releaser) { CurrentReleaser() = std::move(releaser); }

} // namespace game
