#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

/// The part of the asset loader that pools and effects need: giving a scene object back. Objects
/// the loader made by addressable instantiation are released through it; any other is destroyed.
class ResourceLoad {
public:
    /// Answers true when it made the object and has now released it.
    using Releaser = std::function<bool(engine::SceneObject*)>;

    /// Ignores nullptr.
    static void RemoveSceneObject(engine::SceneObject* sceneObject);

    /// Installed by the asset loader; until then every object is simply destroyed.
    static void SetReleaser(Releaser releaser);
};

} // namespace game
