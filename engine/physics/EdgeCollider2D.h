#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine {

/// An open polyline, thickened by `edgeRadius` (not scaled by the transform).
class EdgeCollider2D final : public Collider2D {
public:
    float edgeRadius = 0;

    const std::vector<Vector2>& points() const noexcept { return m_points; }
    /// Needs at least two points; returns false and keeps the old ones otherwise.
    bool SetPoints(std::vector<Vector2> points);
    int pointCount() const noexcept { return static_cast<int>(m_points.size()); }
    int edgeCount() const noexcept { return pointCount() - 1; }

    void AppendShapes(std::vector<detail::ConvexShape2D>& out) const override;

private:
    std::vector<Vector2> m_points{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace engine
