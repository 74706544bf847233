#pragma once

#include "engine/scene/Sprite.h"

#include <optional>
#include <string_view>

namespace Languages {

/// Loads a localised picture by its resource path.
class IImageFetcher {
public:
    virtual ~IImageFetcher() = default;
    virtual std::optional<engine::Sprite> FetchImage(std::string_view path) = 0;
};

} // namespace Languages
