/*
 * Finds a text resource under the application's resources folder and reads it whole, refusing
 * paths that could lead elsewhere.
 */
#include "game/foundation/BuiltinText.h"

#include "engine/Application.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace game {

std::optional<std::string> BuiltinText::Load(std::string_view path) {
    // Only paths inside the data folder: an absolute path or one that climbs out finds nothing.
    const std::filesystem::path relative{std::string(path)};
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return std::nullopt;
    }
    // Compares whole path components: "Table/../x" is refused, while a name such as "a..b" passes.
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    // The order decides which file wins: "debut" tries debut.json, then debut.txt, then debut
    // itself.
    for (const char* extension : {".json", ".txt", ""}) {
        std::filesystem::path file = engine::Application::resourcesPath() / relative;
        file += extension;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        // A file that exists but cannot be opened ends the search; later extensions are not tried.
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) {
            return std::nullopt;
        }
        return text.str();
    }
    return std::nullopt;
}

} // namespace game
