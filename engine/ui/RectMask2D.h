#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"

namespace engine {

/// A rectangular clipping mask: the object's children draw and catch touches only inside its
/// rectangle, less the four margins `padding` (x left, y bottom, z right, w top, in canvas units;
/// a negative margin lets them reach beyond the edge). The object's own picture is not clipped.
class RectMask2D final : public Behaviour {
public:
    Vector4 padding{};
};

} // namespace engine
