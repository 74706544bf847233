#include "game/foundation/settings/Prefabs.h"

#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneObject.h"

#include <utility>

namespace game {

namespace {

Prefabs::Instantiator& Current() {
    static Prefabs::Instantiator instantiator;
    return instantiator;
}

const engine::ResetOnce s_reset{"Prefabs", [] { Current() = nullptr; }};

} // namespace

engine::SceneObject* Prefabs::Instantiate(const PrefabRef& prefab) {
    if (prefab.empty()) {
        return nullptr;
    }
    if (const auto& instantiate = Current()) {
        return instantiate(prefab);
    }
    return engine::SceneObject::Create(prefab + "(Clone)");
}

void Prefabs::SetInstantiator(Instantiator instantiator) { Current() = std::move(instantiator); }

Prefabs::Instantiator Prefabs::CurrentInstantiator() { return Current(); }

} // namespace game
