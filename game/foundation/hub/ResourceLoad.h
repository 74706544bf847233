#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// The part of the asset loader that pools and effects need: giving a scene object back. Objects
/// the loader made by addressable instantiation are released through FoundationServices'
/// ReleaseSceneObject; any other (every object, until the loader fills it) is destroyed.
class ResourceLoad {
public:
    /// Ignores nullptr.
    static void RemoveSceneObject(engine::SceneObject* sceneObject);
};

} // namespace game
