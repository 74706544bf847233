/*
 * Cuts the resource name out of a picture path with the shared ResourcesRegex and hands that name
 * to the engine's sprite loader.
 */
#include "localisation/DefaultImageFetcher.h"

#include "engine/io/Resources.h"
#include "localisation/GlobalState.h"

#include <regex>
#include <string>

namespace Languages {

std::optional<engine::Sprite> DefaultImageFetcher::FetchImage(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(path.begin(), path.end(), match, GlobalState::ResourcesRegex())) {
        return std::nullopt;
    }
    // For "Assets/Resources/ui/flag.png" the name is "ui/flag", a view into the caller's path.
    return engine::Resources::LoadSprite(
        std::string_view(&*match[1].first, static_cast<std::size_t>(match[1].length())));
}

} // namespace Languages
