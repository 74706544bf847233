#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ResourceRequest;
struct Sprite;

/// The built-in resources shipped with the game (the data folder, Application::resourcesPath()), found by
/// a path without extension such as "Settings/CoreSetting". A main-thread service, as in engines; what
/// was loaded once is kept, so repeated loads of one path are cheap and return the same content.
class Resources {
public:
    /// The text of the resource: the first file that exists of path + ".json", ".txt", ".bytes", or the
    /// path as given. Nothing when none exists or it cannot be read. Paths that climb out of the
    /// resources folder (absolute, or with "..") find nothing.
    static std::optional<std::string> LoadText(std::string_view path);
    /// The resource parsed as JSON; nothing (and an error line on the console) when it is not JSON.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);

    /// The picture named path (a file path + ".png" or path + ".jpg"), or nothing when there is none.
    static std::optional<Sprite> LoadSprite(std::string_view path);

    /// Starts loading the resource at path; the request completes on a later frame, through the
    /// calling thread's dispatch context (at once when it has none). Its asset is then the parsed
    /// JSON (std::shared_ptr<const nlohmann::json>) for a resource that is JSON, the text
    /// (std::string) for another text, a Sprite for a picture (path + ".png"), and empty when there
    /// is nothing at path. Main thread only.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    /// Forgets what was loaded of one path; its overrides stay. The next load reads it again.
    static void Unload(std::string_view path);

    /// Forgets what was loaded that nothing holds any more; returns how many were dropped.
    static int UnloadUnusedAssets();

    /// Puts a resource in place of (or in addition to) the shipped ones, until UnloadAll. For tests.
    static void Override(std::string_view path, std::string text);
    /// Forgets what was loaded and the overrides; the next load reads the files again.
    static void UnloadAll();
};

} // namespace engine
