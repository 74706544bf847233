/*
 * Finds texts, JSON and pictures by path under the resources folder. A text is looked for among
 * the overrides, then the remembered texts, then on disk; LoadJson parses what LoadText returns
 * and remembers the document separately. LoadSprite bypasses this store and looks in the folder
 * directly, while LoadAsync runs the same loads through LoadAsset. One non-recursive mutex guards
 * the three maps, so a method must release it before calling another that locks it.
 */
#include "engine/io/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Files.h"
#include "engine/scene/Sprite.h"

#include <any>
#include <map>
#include <mutex>

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> overrides;
    // An empty optional records that nothing could be read, so a missing resource is not searched
    // for again until its entry is dropped.
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> jsons;
};

Store& State() {
    static ProcessState<Store> store{"engine::Resources::Store"};
    return *store;
}

/// Resource paths are names inside the resources folder, never a way out of it.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') {
        return false;
    }
    // Whole components are compared: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : fs::path(std::string(path))) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadFromDisk(std::string_view path) {
    if (!IsSafeResourcePath(path)) {
        return std::nullopt;
    }
    fs::path base = Application::resourcesPath() / fs::path(std::string(path));
    FileSystem& files = FileSystem::Default();
    for (const char* extension : {".json", ".txt", ".bytes", ""}) {
        fs::path candidate = base;
        // Appends to the last name instead of replacing an extension, so "a.b" is first tried as
        // "a.b.json".
        candidate += extension;
        if (!files.Exists(candidate)) {
            continue;
        }
        if (auto bytes = files.ReadAll(candidate)) {
            return std::string(bytes->begin(), bytes->end());
        }
        // A file that exists but cannot be read ends the search; no later extension is tried in
        // its place.
        Console::LogError("cannot read the resource " + candidate.string());
        return std::nullopt;
    }
    return std::nullopt;
}

/// What an asynchronous load hands over: JSON when the text is JSON, else the text, else a picture.
std::any LoadAsset(const std::string& path) {
    if (auto text = Resources::LoadText(path)) {
        // Tested first because LoadJson would log an error for plain text.
        if (nlohmann::json::accept(*text)) {
            if (auto json = Resources::LoadJson(path)) {
                return json;
            }
        }
        return *std::move(text);
    }
    if (auto sprite = Resources::LoadSprite(path)) {
        return *sprite;
    }
    return {};
}

} // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    if (auto it = store.overrides.find(path); it != store.overrides.end()) {
        return it->second;
    }
    if (auto it = store.texts.find(path); it != store.texts.end()) {
        return it->second;
    }
    auto text = ReadFromDisk(path);
    store.texts.emplace(std::string(path), text);
    return text;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    {
        // This scope ends the lock before LoadText takes the same mutex. Two threads may therefore
        // both parse one path, and the later document replaces the earlier in the map.
        Store& store = State();
        std::lock_guard lock(store.mutex);
        if (auto it = store.jsons.find(path); it != store.jsons.end()) {
            return it->second;
        }
    }
    auto text = LoadText(path);
    std::shared_ptr<const nlohmann::json> parsed;
    if (text) {
        try {
            parsed = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
        } catch (const nlohmann::json::exception& e) {
            Console::LogError("the resource " + std::string(path) + " is not JSON: " + e.what());
        }
    }
    Store& store = State();
    std::lock_guard lock(store.mutex);
    store.jsons[std::string(path)] = parsed;
    return parsed;
}

std::optional<Sprite> Resources::LoadSprite(std::string_view path) {
    if (!IsSafeResourcePath(path)) {
        return std::nullopt;
    }
    for (const char* extension : {".png", ".jpg"}) {
        fs::path picture = Application::resourcesPath() / fs::path(std::string(path));
        picture += extension;
        // Existence is enough: the picture is not opened here, and the Sprite is given the path
        // without its extension.
        if (FileSystem::Default().Exists(picture)) {
            return Sprite{std::string(path)};
        }
    }
    return std::nullopt;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest>();
    // Owns a copy of the path, since the caller's view may be gone when a posted load runs, and
    // shares the request to keep it alive until then.
    auto load = [request, name = std::string(path)] { request->Complete(LoadAsset(name)); };
    // Posted, so the request is still pending when the caller yields it and completes in a later frame.
    if (DispatchContext* context = DispatchContext::Current()) {
        context->Post(std::move(load));
    } else {
        load();
    }
    return request;
}

void Resources::Unload(std::string_view path) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    if (auto it = store.texts.find(path); it != store.texts.end()) {
        store.texts.erase(it);
    }
    if (auto it = store.jsons.find(path); it != store.jsons.end()) {
        store.jsons.erase(it);
    }
}

// A count of 1 means the map is the sole owner. Handing a document out also takes the lock, so
// that count cannot rise during the sweep. Remembered nulls count 0 and stay.
int Resources::UnloadUnusedAssets() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    // Texts are copied out on every load, so only parsed documents can still be held by someone.
    const int dropped =
        static_cast<int>(std::erase_if(store.jsons, [](const auto& entry) { return entry.second.use_count() == 1; }));
    return dropped;
}

void Resources::Override(std::string_view path, std::string text) {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    store.overrides[std::string(path)] = std::move(text);
    store.texts.erase(std::string(path));
    // Without this, LoadJson would keep returning the document parsed from the earlier text.
    store.jsons.erase(std::string(path));
}

void Resources::UnloadAll() {
    Store& store = State();
    std::lock_guard lock(store.mutex);
    store.overrides.clear();
    store.texts.clear();
    store.jsons.clear();
}

} // namespace engine
