#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/io/Resources.h"
#include "engine/scene/Sprite.h"
#include "runtime/archives/ArchiveErrors.h"

#include <nlohmann/json.hpp>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

/// A settings asset among the built-in resources: a JSON resource whose "script" names the class.
template <class T>
concept ScriptAsset = requires(const nlohmann::json& json) {
    { T::Script } -> std::convertible_to<std::string_view>;
    { T::FromJson(json) } -> std::same_as<T>;
};

/// Loads built-in resources without blocking a frame. Each operation is a stepped routine for the
/// caller to drive (an engine routine or a load module); the callback runs on the main thread in its
/// second step. Errors are raised inside that step: the routine ends there and the callback is not
/// called. Nothing is unloaded here.
class ResourceLoader {
public:
    /// Raises std::runtime_error "Load asset failed!" when nothing is at `path` and
    /// runtime::InvalidCastError when the resource is not a T (another class, or not a settings asset).
    template <ScriptAsset T>
    static engine::Routine LoadScriptAssetAsync(std::string path, std::function<void(T)> callback);
    /// Raises std::runtime_error "Not found sprite resource of path " + path + "!" when nothing is
    /// there; a resource that is not a picture reaches the callback as nothing.
    static engine::Routine LoadSpriteAsync(std::string path,
                                           std::function<void(std::optional<engine::Sprite>)> callback);

private:
    /// The second step's check that the driver resumed the routine only once the load finished.
    static void CheckDone(const engine::ResourceRequest& request);
    static const nlohmann::json& AssetJson(const engine::ResourceRequest& request, const std::string& path,
                                           std::string_view script);
};

template <ScriptAsset T>
engine::Routine ResourceLoader::LoadScriptAssetAsync(std::string path, std::function<void(T)> callback) {
    auto request = engine::Resources::LoadAsync(path);
    co_yield request;
    CheckDone(*request);
    T asset = T::FromJson(AssetJson(*request, path, T::Script));
    if (callback) {
        callback(std::move(asset));
    }
}

} // namespace game
