#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"

#include <memory>
#include <string>

namespace engine {

/// Draws a sprite. The headless backend draws nothing; the state is kept for tests and tweens.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    /// The material the sprite is drawn with; none for the default one.
    std::shared_ptr<Material> material;
};

} // namespace engine
