/*
 * Turns an open polyline into world-space capsules, one per edge, so three points append two
 * shapes.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>

namespace engine {

bool EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points.size() < 2) {
        return false;
    }
    m_points = std::move(points);
    return true;
}

void EdgeCollider2D::AppendShapes(std::vector<detail::ConvexShape2D>& out) const {
    float radius = std::max(0.0f, edgeRadius);
    const Placement placement = WorldPlacement();
    Vector2 previous = TransformPoint(m_points[0] + offset, placement);
    // Index 0 exists because the default has two points and SetPoints refuses fewer.
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        Vector2 next = TransformPoint(m_points[i] + offset, placement);
        out.push_back(detail::ConvexShape2D::Segment(previous, next, radius));
        // Reusing the transformed end makes neighbouring edges meet at exactly the same point.
        previous = next;
    }
}

} // namespace engine
