#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Vector.h"

#include <string>

namespace engine {

class Camera;

/// The root of a user-interface tree. Canvases are drawn over the world, lower sorting layer and
/// order first; touches reach the topmost one first. The canvas's units fit the screen by its
/// height: a canvas of `referenceResolution` fills a screen of that shape exactly.
class Canvas : public Behaviour {
public:
    Handle<Camera> worldCamera;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vector2 referenceResolution{1080, 1920};
};

} // namespace engine
