#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

#include <string>

namespace engine {

/// Draws a sprite. The headless backend draws nothing; the state is kept for tests and tweens.
class SpriteRenderer : public Behaviour {
public:
    std::string sprite;
    Color color = Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

} // namespace engine
