/*
 * Makes objects and loads assets through the addressable store, and keeps the handles needed to
 * give them back. Loads build a prefixed key, call the store and file the handle, under the
 * instance id for objects and under the asset's own name for sprites and textures. The remove
 * methods look the handle up again, drop the entry and release it. Shaders pass straight through
 * without an entry.
 */
#include "ui/windows/ResourceLoad.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

#include <utility>

namespace game::ui {

namespace {

constexpr const char* PrefabPrefix = "prefab_";

void Replace(std::map<std::string, engine::AssetHandle>& table, const std::string& name, engine::AssetHandle handle) {
    // One entry per value; a second load replaces the handle kept.
    table.insert_or_assign(name, handle);
}

} // namespace

ResourceLoad& ResourceLoad::Instance() {
    static ResourceLoad instance;
    return instance;
}

namespace {
const engine::ResetOnce resetResourceLoad{"game::ui::ResourceLoad", [] { ResourceLoad::Instance().ResetForTests(); }};
} // namespace

// Files the handle under the instance id, which the remove methods can read from the object alone.
// A handle already filed under that id is replaced.
void ResourceLoad::Record(engine::SceneObject* instance, engine::AssetHandle handle) {
    if (auto it = asyncOperations.find(instance->InstanceId()); it != asyncOperations.end()) {
        it->second = handle;
        return;
    }
    asyncOperations.emplace(instance->InstanceId(), handle);
}

void ResourceLoad::InstantiateAsync(const std::string& name, engine::SceneObject* parent, Callback callback,
                                    bool isActive, FailureCallback onFailure) {
    const std::string key = PrefabPrefix + name;
    engine::Addressables::InstantiateAsync(
        key, parent,
        [this, callback = std::move(callback), isActive](engine::Addressables::Instance instance) {
            // Recording comes first, so that an activation or a callback that removes the object
            // at once already finds its handle. The callback runs last and sees the object in its
            // requested active state.
            Record(instance.object, instance.handle);
            instance.object->SetActive(isActive);
            if (callback) {
                callback(instance.object);
            }
        },
        [key, onFailure = std::move(onFailure)](const std::string& reason) {
            engine::Console::LogError("[ResourceLoad] InstantiateAsync " + key + " failed: " + reason);
            if (onFailure) {
                onFailure(reason);
            }
        });
}

// Unlike the asynchronous form, this has no flag for the active state and no failure callback; an
// exception from the store passes to the caller before anything is recorded.
engine::SceneObject* ResourceLoad::Instantiate(const std::string& name, engine::SceneObject* parent) {
    const auto instance = engine::Addressables::Instantiate(PrefabPrefix + name, parent);
    Record(instance.object, instance.handle);
    instance.object->SetActive(true);
    return instance.object;
}

std::optional<engine::Shader> ResourceLoad::LoadShader(const std::string& name) {
    return engine::Addressables::LoadShader(name);
}

engine::Sprite ResourceLoad::LoadSprite(const std::string& atlas, const std::string& name) {
    // For atlas "icons" and name "coin" the key is "spriteatlas_icons[coin]".
    auto [sprite, handle] = engine::Addressables::LoadSprite("spriteatlas_" + atlas + "[" + name + "]");
    // The entry goes under the name the loaded sprite carries, not under the key, because
    // RemoveSprite has just the sprite to go by.
    Replace(spriteAsyncOperations, sprite.name, handle);
    return sprite;
}

engine::Sprite ResourceLoad::LoadUnPackSprite(const std::string& name) {
    // Uses the same table as atlas sprites, so RemoveSprite serves both.
    auto [sprite, handle] = engine::Addressables::LoadSprite("texture_" + name);
    Replace(spriteAsyncOperations, sprite.name, handle);
    return sprite;
}

engine::Texture2D ResourceLoad::LoadTexture(const std::string& name) {
    auto [texture, handle] = engine::Addressables::LoadTexture("texture_" + name);
    Replace(textureAsyncOperations, texture.name, handle);
    return texture;
}

void ResourceLoad::RemoveSprite(const engine::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    // The handle is copied out because erasing the entry invalidates the iterator. With the entry
    // gone, a second remove of the same name does nothing.
    if (auto it = spriteAsyncOperations.find(sprite->name); it != spriteAsyncOperations.end()) {
        const engine::AssetHandle handle = it->second;
        spriteAsyncOperations.erase(it);
        engine::Addressables::Release(handle);
    }
}

void ResourceLoad::RemoveTexture(const engine::Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    if (auto it = textureAsyncOperations.find(texture->name); it != textureAsyncOperations.end()) {
        const engine::AssetHandle handle = it->second;
        textureAsyncOperations.erase(it);
        engine::Addressables::Release(handle);
    }
}

// The object must not be null. Its entry is erased before the store is called, so the table no
// longer lists the instance while it is being released.
bool ResourceLoad::ReleaseIfRecorded(engine::SceneObject* sceneObject) {
    auto it = asyncOperations.find(sceneObject->InstanceId());
    if (it == asyncOperations.end()) {
        return false;
    }
    const engine::AssetHandle handle = it->second;
    asyncOperations.erase(it);
    engine::Addressables::ReleaseInstance(handle);
    return true;
}

void ResourceLoad::RemoveSceneObject(engine::SceneObject* sceneObject) {
    if (sceneObject == nullptr) {
        return;
    }
    // Recorded instances must go back through the store with their handle; a plain Destroy is left
    // for objects made elsewhere.
    if (!Instance().ReleaseIfRecorded(sceneObject)) {
        engine::Object::Destroy(sceneObject);
    }
}

// Empties the tables without calling the store. An object made earlier counts as unrecorded from
// then on, and RemoveSceneObject destroys it directly.
void ResourceLoad::ResetForTests() {
    asyncOperations.clear();
    spriteAsyncOperations.clear();
    textureAsyncOperations.clear();
}

} // namespace game::ui
