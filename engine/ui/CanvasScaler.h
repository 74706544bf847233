#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"

namespace engine {

/// How a canvas scales with the screen: in ScaleWithScreenSize mode, between the width ratio
/// (match 0) and the height ratio (match 1) to its reference resolution (the drawing path and
/// touches use it); in the other modes the canvas keeps fitting the screen by its height.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
};

} // namespace engine
