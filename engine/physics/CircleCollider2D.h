#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A disc; its radius grows with the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;

    Vector2 WorldCentre() const { return TransformPoint(offset); }
    float WorldRadius() const;
    void AppendShapes(std::vector<detail::ConvexShape2D>& out) const override;
};

} // namespace engine
