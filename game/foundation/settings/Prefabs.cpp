/*
 * Makes a scene object from a template name, through the InstantiatePrefab hook when it is filled
 * and as a bare object otherwise.
 */
#include "game/foundation/settings/Prefabs.h"

#include "engine/scene/SceneObject.h"
#include "game/foundation/FoundationServices.h"

namespace game {

engine::SceneObject* Prefabs::Instantiate(const PrefabRef& prefab) {
    if (prefab.empty()) {
        return nullptr;
    }
    if (const auto& instantiate = FoundationServices::Get().InstantiatePrefab) {
        return hooks::Call(instantiate, prefab);
    }
    // A template "Star" gives an object named "Star(Clone)".
    return engine::SceneObject::Create(prefab + "(Clone)");
}

} // namespace game
