/*
 * Turns an open line of points into collision segments of edgeRadius, one for each neighbouring
 * pair: three points give two.
 */
#include "engine/EdgeCollider2D.h"

namespace engine {

bool EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    // One point makes no segment, so the previous points are kept.
    if (points.size() < 2) {
        return false;
    }
    m_points = std::move(points);
    return true;
}

void EdgeCollider2D::AppendShapes(std::vector<detail::ConvexShape2D>& out) const {
    Vector2 previous = TransformPoint(m_points[0] + offset);
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        Vector2 next = TransformPoint(m_points[i] + offset);
        out.push_back(detail::ConvexShape2D::Segment(previous, next, edgeRadius));
        previous = next;
    }
}

} // namespace engine
