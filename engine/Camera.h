#pragma once

#include "engine/Behaviour.h"

namespace engine {

/// A camera on its scene object: what the game reads and sets of it. The headless backend draws
/// nothing; the state is kept for tests.
class Camera : public Behaviour {
public:
    /// The layers drawn, bit n = layer n; every layer by default.
    int cullingMask = -1;
};

} // namespace engine
