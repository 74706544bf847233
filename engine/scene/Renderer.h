#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {

/// What every renderer shares: where it sorts among the others (sorting layer, then order).
class Renderer : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

/// Draws a mesh. Kept as state: the headless backend draws nothing.
class MeshRenderer : public Renderer {};

} // namespace engine
