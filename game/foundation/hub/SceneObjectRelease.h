#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// How pools and effects give a scene object back to the asset loader (ui::ResourceLoad). Objects
/// the loader made by addressable instantiation are released through FoundationServices'
/// ReleaseSceneObject; any other (every object, until the loader fills it) is destroyed.
class SceneObjectRelease {
public:
    /// Ignores nullptr.
    static void RemoveSceneObject(engine::SceneObject* sceneObject);
};

} // namespace game
