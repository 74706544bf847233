/*
 * Makes scene objects from prefab names through an installed instantiator, or creates an object
 * under the prefab's name without one.
 */
#include "game/foundation/Prefabs.h"

#include "engine/SceneObject.h"

#include <utility>

namespace game {

namespace {

Prefabs::Instantiator& Current() {
    static Prefabs::Instantiator instantiator;
    return instantiator;
}

} // namespace

engine::SceneObject* Prefabs::Instantiate(const PrefabRef& prefab) {
    if (prefab.empty()) {
        return nullptr;
    }
    if (const auto& instantiate = Current()) {
        return instantiate(prefab);
    }
    // Without an instantiator, "Coin" gives an object named "Coin(Clone)".
    return engine::SceneObject::Create(prefab + "(Clone)");
}

void Prefabs::SetInstantiator(Instantiator instantiator) {
    Current() = std::move(instantiator);
}

} // namespace game
