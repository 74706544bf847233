#pragma once

#include "game/foundation/settings/AssetRef.h"

#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

/// Makes scene objects from template objects of the settings. Until the asset loader installs its
/// own instantiation, a template makes an empty root object named after it.
class Prefabs {
public:
    using Instantiator = std::function<engine::SceneObject*(const PrefabRef&)>;

    /// A new object from the template; nullptr for an unset template. Main thread only.
    static engine::SceneObject* Instantiate(const PrefabRef& prefab);

    /// An empty instantiator puts the default back.
    static void SetInstantiator(Instantiator instantiator);
    /// The instantiator set, empty for the default (so a later one can fall back on it).
    static Instantiator CurrentInstantiator();
};

} // namespace game
