/*
 * Gives the physics a single point carrying a world radius, which makes a disc.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CircleCollider2D::WorldRadius() const {
    Vector2 scale = WorldScale();
    // Absolute values keep mirrored objects valid: radius 0.5 at scale (-3, 2) gives 1.5.
    // AppendShapes must use the same formula.
    return std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
}

void CircleCollider2D::AppendShapes(std::vector<detail::ConvexShape2D>& out) const {
    // WorldCentre and WorldRadius, with the object's placement read once.
    const Placement placement = WorldPlacement();
    const float worldRadius = std::abs(radius) * std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    out.push_back(detail::ConvexShape2D::Point(TransformPoint(offset, placement), worldRadius));
}

} // namespace engine
