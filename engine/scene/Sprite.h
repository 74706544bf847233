#pragma once

#include <string>

namespace engine {

/// A picture among the built-in resources, known by its resource path; renderers draw it by that
/// name (SpriteRenderer::sprite). The headless backend keeps no pixels.
struct Sprite {
    std::string name;

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

} // namespace engine
