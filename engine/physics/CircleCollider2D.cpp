#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CircleCollider2D::WorldRadius() const {
    Vector2 scale = WorldScale();
    return std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
}

void CircleCollider2D::AppendShapes(std::vector<detail::ConvexShape2D>& out) const {
    out.push_back(detail::ConvexShape2D::Point(WorldCentre(), WorldRadius()));
}

} // namespace engine
