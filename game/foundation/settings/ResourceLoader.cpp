/*
 * Loads a resource in two steps: the routine yields the request, then checks and converts the
 * result once resumed. LoadSpriteAsync does this for pictures, while CheckDone and AssetJson serve
 * the script asset template in the header.
 */
#include "game/foundation/settings/ResourceLoader.h"

namespace game {

void ResourceLoader::CheckDone(const engine::ResourceRequest& request) {
    if (!request.isDone()) {
        throw runtime::InvalidOperationError("The resource request was resumed before it finished.");
    }
}

const nlohmann::json& ResourceLoader::AssetJson(const engine::ResourceRequest& request, const std::string& path,
                                                std::string_view script) {
    if (!request.asset.has_value()) {
        throw std::runtime_error("Load asset failed!");
    }
    // The pointer form of any_cast gives nullptr instead of throwing when the asset holds another
    // type.
    const auto* json = std::any_cast<std::shared_ptr<const nlohmann::json>>(&request.asset);
    // The tests run left to right, so the pointer and the object kind are settled before "script"
    // is looked up.
    const bool isScript = json != nullptr && *json != nullptr && (**json).is_object() && [&] {
        auto name = (**json).find("script");
        return name != (**json).end() && name->is_string() && name->get_ref<const std::string&>() == script;
    }();
    if (!isScript) {
        throw runtime::InvalidCastError("The resource " + path + " is not a " + std::string(script) + ".");
    }
    // The reference points into JSON that the request's asset keeps alive, so the caller must hold
    // the request while using it.
    return **json;
}

engine::Routine ResourceLoader::LoadSpriteAsync(std::string path,
                                                std::function<void(std::optional<engine::Sprite>)> callback) {
    auto request = engine::Resources::LoadAsync(path);
    co_yield request;
    CheckDone(*request);
    if (!request->asset.has_value()) {
        throw std::runtime_error("Not found sprite resource of path " + path + "!");
    }
    std::optional<engine::Sprite> sprite;
    if (const auto* picture = std::any_cast<engine::Sprite>(&request->asset)) {
        // Reached only for a picture; otherwise the optional stays empty and the callback can tell
        // the two apart.
        sprite = *picture;
    }
    if (callback) {
        callback(std::move(sprite));
    }
}

} // namespace game
