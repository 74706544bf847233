#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle of `size` around `offset`, scaled and turned with its object.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1, 1};

    void AppendShapes(std::vector<detail::ConvexShape2D>& out) const override;
};

} // namespace engine
