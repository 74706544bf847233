#pragma once

#include "engine/Behaviour.h"
#include "engine/Vector.h"

namespace engine {

/// An orthographic camera on its scene object: what the game reads and sets of it. The headless
/// backend draws nothing; the state is kept for tests.
class Camera : public Behaviour {
public:
    /// The layers drawn, bit n = layer n; every layer by default.
    int cullingMask = -1;
    /// Half the height of the view, in world units.
    float orthographicSize = 5;
    /// Width over height of the view.
    float aspect = 9.0f / 16.0f;

    /// A world point in the view's coordinates: 0 to 1 from the left and the bottom edge of the
    /// view, z the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

} // namespace engine
