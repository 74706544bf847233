#pragma once

#include "engine/scene/Vector.h"

#include <vector>

namespace game {

/// What a mode does with the player's gestures.
class IShootMode {
public:
    virtual ~IShootMode() = default;
    /// The tap without aiming; true when it did something.
    virtual bool Switch() = 0;
    /// Fires along the traced path (the bullet's start, every reflection, the end); true when the
    /// shot has started.
    virtual bool Shoot(std::vector<engine::Vector3> points) = 0;
};

} // namespace game
