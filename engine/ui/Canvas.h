#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"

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
    /// Vertex channels beyond position, colour and uv0 that the canvas hands its shaders.
    enum ShaderChannel : unsigned {
        TexCoord1 = 1u << 0,
        TexCoord2 = 1u << 1,
        TexCoord3 = 1u << 2,
        Normal = 1u << 3,
        Tangent = 1u << 4
    };
    unsigned additionalShaderChannels = 0;
};

} // namespace engine
