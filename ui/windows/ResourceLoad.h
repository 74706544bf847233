#pragma once

#include "engine/io/Addressables.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game::ui {

/// The one facade that makes objects from templates and loads pictures and shaders by key, and
/// that releases them again: every instance, sprite and texture it produced keeps its store handle
/// until the matching remove. Main thread only.
class ResourceLoad {
public:
    using Callback = std::function<void(engine::SceneObject*)>;
    using FailureCallback = std::function<void(const std::string& reason)>;

    static ResourceLoad& Instance();

    /// Starts making "prefab_" + name under parent and returns at once. When the instance exists it
    /// is recorded, made active or not as isActive says, and handed to callback. A key that does not
    /// resolve or build is logged on the main thread and handed to onFailure; callback never runs.
    void InstantiateAsync(const std::string& name, engine::SceneObject* parent, Callback callback, bool isActive,
                          FailureCallback onFailure = {});
    /// The same load, waited for: recorded and active. Without a parent the instance belongs to the
    /// current scene. Throws engine::AssetError or engine::LayoutError, recording nothing.
    engine::SceneObject* Instantiate(const std::string& name, engine::SceneObject* parent = nullptr);
    /// Not recorded, never released; nothing when there is no such shader.
    std::optional<engine::Shader> LoadShader(const std::string& name);
    /// "spriteatlas_" + atlas + "[" + name + "]"; throws engine::AssetError.
    engine::Sprite LoadSprite(const std::string& atlas, const std::string& name);
    /// "texture_" + name as a sprite; throws engine::AssetError.
    engine::Sprite LoadUnPackSprite(const std::string& name);
    /// "texture_" + name as a texture; throws engine::AssetError.
    engine::Texture2D LoadTexture(const std::string& name);
    /// Forgets and releases a recorded sprite or texture; anything else is ignored.
    void RemoveSprite(const engine::Sprite* sprite);
    void RemoveTexture(const engine::Texture2D* texture);

    /// nullptr: nothing. An instance this loader made: forgotten and released through the store
    /// (which destroys it). Anything else: destroyed.
    static void RemoveSceneObject(engine::SceneObject* sceneObject);
    /// The loader's part of RemoveSceneObject: true when it made the object and released it now.
    bool ReleaseIfRecorded(engine::SceneObject* sceneObject);

    std::map<std::uint64_t, engine::AssetHandle> asyncOperations;      ///< instance id to handle
    std::map<std::string, engine::AssetHandle> spriteAsyncOperations;  ///< sprite name to handle
    std::map<std::string, engine::AssetHandle> textureAsyncOperations; ///< texture name to handle

    void ResetForTests();

private:
    void Record(engine::SceneObject* instance, engine::AssetHandle handle);
};

} // namespace game::ui
