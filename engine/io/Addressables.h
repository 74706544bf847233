#pragma once

#include "engine/media/AudioClip.h"
#include "engine/scene/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

/// A key that names nothing in the store, or a template that does not build.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A texture of the art folder, known by name.
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    friend bool operator==(const Texture2D&, const Texture2D&) = default;
};

/// A shader by file name; none ships on this machine.
struct Shader {
    std::string name;
};

/// One load of the store, released once.
struct AssetHandle {
    std::uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(const AssetHandle&, const AssetHandle&) = default;
};

/// The addressable-asset store over the built-in resources: "prefab_" + name is the layout file
/// Layouts/<name>.json (see Layout), "spriteatlas_" + atlas + "[" + name + "]" and "texture_" + name
/// are pictures of the art folder (see Art). Main thread only.
class Addressables {
public:
    struct Instance {
        SceneObject* object = nullptr;
        AssetHandle handle;
    };
    using InstantiateCallback = std::function<void(Instance)>;
    using FailureCallback = std::function<void(const std::string& reason)>;

    /// Builds the template under `parent` (placed in its local space), inactive. Throws AssetError
    /// (or LayoutError) and leaves nothing behind when the key does not resolve or build.
    static Instance Instantiate(std::string_view key, SceneObject* parent);
    /// The same load on a later frame, through the main queue: `done` gets the instance, or
    /// `failed` the reason. A parent destroyed meanwhile fails the load.
    static void InstantiateAsync(std::string key, SceneObject* parent, InstantiateCallback done,
                                 FailureCallback failed);
    /// Destroys an instance this store made and ends its handle; false for any other handle.
    static bool ReleaseInstance(AssetHandle handle);

    /// Throws AssetError when the key does not resolve to a picture.
    static std::pair<Sprite, AssetHandle> LoadSprite(std::string_view key);
    static std::pair<Texture2D, AssetHandle> LoadTexture(std::string_view key);
    static std::optional<Shader> LoadShader(std::string_view name);
    /// Ends a sprite's or texture's handle; false when it was not live.
    static bool Release(AssetHandle handle);
    /// "sound_" + name is the WAV file Sounds/sound_<name>.wav. Each load gives a new clip (a new
    /// id); the sound layer keeps the first. Throws AssetError when the key does not resolve.
    static AudioClipRef LoadAudioClip(std::string_view key);
    /// The same load on a later frame, through the main queue.
    static void LoadAudioClipAsync(std::string key, std::function<void(AudioClipRef)> done, FailureCallback failed);

    /// Handles given out and not yet released (tests read it).
    static std::size_t LiveHandles();
    static std::size_t ReleaseCount();
    /// Builds "prefab_" + name from `file` instead of the shipped layout, until the next test resets
    /// it. For tests that keep a template of their own.
    static void OverrideLayout(const std::string& name, std::filesystem::path file);
    /// The layout file of a "prefab_" key; nothing for other keys or unsafe names.
    static std::optional<std::filesystem::path> LayoutPathOf(std::string_view key);
    /// The sound file of a "sound_" key; nothing for other keys or unsafe names.
    static std::optional<std::filesystem::path> SoundPathOf(std::string_view key);
};

} // namespace engine
