#pragma once

#include "localisation/IImageFetcher.h"

namespace Languages {

/// Loads the built-in sprite named by the part of the path between "/Resources/" and ".png" or
/// ".jpg"; nothing for any other path or a missing sprite.
class DefaultImageFetcher : public IImageFetcher {
public:
    std::optional<engine::Sprite> FetchImage(std::string_view path) override;
};

} // namespace Languages
