#pragma once

#include "game/foundation/settings/AssetRef.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Makes scene objects from template objects of the settings. Until the asset loader fills
/// FoundationServices' InstantiatePrefab, a template makes an empty root object named after it.
class Prefabs {
public:
    /// A new object from the template; nullptr for an unset template. Main thread only.
    static engine::SceneObject* Instantiate(const PrefabRef& prefab);
};

} // namespace game
