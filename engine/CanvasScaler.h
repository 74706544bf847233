#pragma once

#include "engine/Behaviour.h"
#include "engine/Vector.h"

namespace engine {

/// How a canvas scales with the screen: between the width ratio (match 0) and the height ratio
/// (match 1) to its reference resolution. State only.
class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
};

} // namespace engine
