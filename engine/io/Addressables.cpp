/*
 * Turns string keys into files and pictures of the resources folder, and gives out numbered
 * handles for the instances, sprites and textures it loads. Such a load first resolves its key by
 * prefix and throws AssetError when nothing fits; the handle is registered last, so a failed load
 * leaves no entry behind. The live entries, the id counter and the release count sit in one store
 * reached through S(). The async methods post the same synchronous load to the main queue and turn
 * its exceptions into a call of the failure callback.
 */
#include "engine/io/Addressables.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Layout.h"
#include "engine/media/Audio.h"
#include "engine/scene/Art.h"
#include "engine/scene/SceneObject.h"

#include <map>

namespace engine {

namespace {

// The kind keeps the two ways of releasing apart: ReleaseInstance takes only Instance entries,
// Release only Asset ones. An Asset entry leaves `object` empty.
struct Live {
    enum class Kind { Instance, Asset } kind;
    Handle<SceneObject> object;
};

struct Store {
    std::map<std::uint64_t, Live> live;
    // Starts at 1 because an AssetHandle with id 0 reads as "no handle".
    std::uint64_t next = 1;
    std::size_t releases = 0;
};

Store& S() {
    static ProcessState<Store> store{"engine::Addressables"};
    return *store;
}

// Keyed by the name after "prefab_". The transparent std::less<> lets LayoutPathOf look up a
// string_view without building a string.
std::map<std::string, std::filesystem::path, std::less<>>& LayoutOverrides() {
    static ProcessState<std::map<std::string, std::filesystem::path, std::less<>>> overrides{
        "engine::Addressables::OverrideLayout"};
    return *overrides;
}

AssetHandle NewHandle(Live live) {
    const AssetHandle handle{S().next++};
    S().live.emplace(handle.id, std::move(live));
    return handle;
}

// No slash passes, so an accepted name stays one single part of a path. "." and ".." are made of
// allowed characters but name folders, hence the test of their own.
bool SafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.' || c == ' ')) {
            return false;
        }
    }
    return true;
}

/// "texture_x" is the picture x; "spriteatlas_a[x]" the picture a[x].
std::optional<std::string> PictureOf(std::string_view key) {
    if (key.starts_with("texture_")) {
        return std::string(key.substr(8));
    }
    if (key.starts_with("spriteatlas_")) {
        const std::string_view rest = key.substr(12);
        const auto open = rest.find('[');
        // For "spriteatlas_a[x]" `rest` is "a[x]": the bracket is at 1 and the size 4 is above 3,
        // so it passes. "a[]" has size 3 and fails, and "[x]" fails for its empty atlas name.
        if (open != std::string_view::npos && open > 0 && rest.size() > open + 2 && rest.back() == ']') {
            return std::string(rest);
        }
    }
    return std::nullopt;
}

} // namespace

// The name is checked before the overrides are searched, so an override under a refused name is
// never found. The path is only put together here; Instantiate checks that the file exists.
std::optional<std::filesystem::path> Addressables::LayoutPathOf(std::string_view key) {
    if (!key.starts_with("prefab_") || !SafeName(key.substr(7))) {
        return std::nullopt;
    }
    if (auto it = LayoutOverrides().find(key.substr(7)); it != LayoutOverrides().end()) {
        return it->second;
    }
    return Application::resourcesPath() / "Layouts" / (std::string(key.substr(7)) + ".json");
}

void Addressables::OverrideLayout(const std::string& name, std::filesystem::path file) {
    LayoutOverrides()[name] = std::move(file);
}

// Unlike a layout, a sound keeps its prefix in the file name: "sound_hit" gives
// Sounds/sound_hit.wav. Spaces, which SafeName lets through, are refused here.
std::optional<std::filesystem::path> Addressables::SoundPathOf(std::string_view key) {
    if (!key.starts_with("sound_") || !SafeName(key) || key.find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return Application::resourcesPath() / "Sounds" / (std::string(key) + ".wav");
}

AudioClipRef Addressables::LoadAudioClip(std::string_view key) {
    static ProcessState<std::int32_t> nextClipId{"engine::Addressables::NextClipId", 1};
    const auto path = SoundPathOf(key);
    if (!path || !std::filesystem::is_regular_file(*path)) {
        throw AssetError("no asset for the key \"" + std::string(key) + "\"");
    }
    const auto length = Audio::WavLength(*path);
    if (!length) {
        throw AssetError("the sound \"" + std::string(key) + "\" is not a 16-bit PCM WAV file");
    }
    // Reached only after both checks, so a load that throws uses up no clip id.
    return std::make_shared<const AudioClip>(AudioClip{std::string(key), *length, *path, nextClipId++});
}

void Addressables::LoadAudioClipAsync(std::string key, std::function<void(AudioClipRef)> done, FailureCallback failed) {
    Engine::Current().MainQueue().Post([key = std::move(key), done = std::move(done), failed = std::move(failed)] {
        AudioClipRef clip;
        try {
            clip = LoadAudioClip(key);
        } catch (const std::exception& error) {
            if (failed) {
                failed(error.what());
            }
            return;
        }
        // Called outside the try block: an exception thrown by `done` is not reported as a failed
        // load.
        if (done) {
            done(std::move(clip));
        }
    });
}

Addressables::Instance Addressables::Instantiate(std::string_view key, SceneObject* parent) {
    const auto path = LayoutPathOf(key);
    if (!path || !std::filesystem::is_regular_file(*path)) {
        throw AssetError("no asset for the key \"" + std::string(key) + "\"");
    }
    // May throw. The handle is made on the next line, so a template that does not build adds
    // nothing to the live entries.
    SceneObject* object = Layout::Instantiate(*path, parent);
    return {object, NewHandle({Live::Kind::Instance, Handle<SceneObject>(object)})};
}

void Addressables::InstantiateAsync(std::string key, SceneObject* parent, InstantiateCallback done,
                                    FailureCallback failed) {
    // Kept beside the handle so that a load asked for without a parent is not mistaken for one
    // whose parent died while it waited.
    const bool hadParent = parent != nullptr;
    Handle<SceneObject> parentHandle(parent);
    Engine::Current().MainQueue().Post(
        [key = std::move(key), hadParent, parentHandle, done = std::move(done), failed = std::move(failed)] {
            if (hadParent && !parentHandle.IsAlive()) {
                if (failed) {
                    failed("the parent of \"" + key + "\" was destroyed before it loaded");
                }
                return;
            }
            Instance instance;
            try {
                instance = Instantiate(key, parentHandle.Get());
            } catch (const std::exception& error) {
                if (failed) {
                    failed(error.what());
                }
                return;
            }
            if (done) {
                done(instance);
            }
        });
}

bool Addressables::ReleaseInstance(AssetHandle handle) {
    auto it = S().live.find(handle.id);
    if (it == S().live.end() || it->second.kind != Live::Kind::Instance) {
        return false;
    }
    // The object may have been destroyed by other means already; the handle still ends, is counted
    // and gives true. A second release of the same handle finds no entry and gives false.
    if (SceneObject* object = it->second.object.Get()) {
        Object::Destroy(object);
    }
    S().live.erase(it);
    ++S().releases;
    return true;
}

std::pair<Sprite, AssetHandle> Addressables::LoadSprite(std::string_view key) {
    const auto picture = PictureOf(key);
    // Asking for the size doubles as the test that the picture exists.
    if (!picture || !Art::SizeOf(*picture)) {
        throw AssetError("no sprite for the key \"" + std::string(key) + "\"");
    }
    return {Sprite{*picture}, NewHandle({Live::Kind::Asset, {}})};
}

std::pair<Texture2D, AssetHandle> Addressables::LoadTexture(std::string_view key) {
    const auto picture = PictureOf(key);
    const auto size = picture ? Art::SizeOf(*picture) : std::nullopt;
    // PictureOf also resolves atlas keys, so the prefix is tested again: "spriteatlas_a[x]" loads
    // as a sprite but is refused as a texture.
    if (!size || !key.starts_with("texture_")) {
        throw AssetError("no texture for the key \"" + std::string(key) + "\"");
    }
    return {Texture2D{*picture, size->width, size->height}, NewHandle({Live::Kind::Asset, {}})};
}

// Gives no handle, so there is nothing to release, and reports an unknown name by an empty result
// instead of an exception.
std::optional<Shader> Addressables::LoadShader(std::string_view name) {
    if (!SafeName(name) ||
        !std::filesystem::is_regular_file(Application::resourcesPath() / "Shaders" / std::string(name))) {
        return std::nullopt;
    }
    return Shader{std::string(name)};
}

bool Addressables::Release(AssetHandle handle) {
    auto it = S().live.find(handle.id);
    if (it == S().live.end() || it->second.kind != Live::Kind::Asset) {
        return false;
    }
    S().live.erase(it);
    ++S().releases;
    return true;
}

// Counts instances and assets together.
std::size_t Addressables::LiveHandles() { return S().live.size(); }
std::size_t Addressables::ReleaseCount() { return S().releases; }
} // namespace engine
