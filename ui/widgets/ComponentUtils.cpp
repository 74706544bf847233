/*
 * Blends two colours linearly, and picks a folder name out of the resources path by splitting it
 * as plain text.
 */
#include "ui/widgets/ComponentUtils.h"

#include "engine/core/Application.h"

#include <algorithm>

namespace game::ui {

engine::Color ComponentUtils::MixColorsByValue(engine::Color startColor, engine::Color endColor, float mixValue) {
    const float t = std::clamp(mixValue, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * t;
}

std::string ComponentUtils::GetProjectName() {
    // generic_string yields forward slashes on every platform, which the split below depends on.
    const std::string path = engine::Application::resourcesPath().generic_string();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // "/games/Demo/Data" splits into "", "games", "Demo" and "Data", giving "Demo"; a path without
    // a slash gives an empty string.
    return parts.size() >= 2 ? parts[parts.size() - 2] : std::string{};
}

} // namespace game::ui
