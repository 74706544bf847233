/*
 * Measures a path through waypoints once, then turns a distance along it into a point. The
 * constructor walks the segments in straight steps and stores the running length at each sample. A
 * lookup searches that table, interpolates between two samples and puts the result through the
 * same segment formula the constructor used.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, int resolution)
    : m_points(std::move(points)), m_type(type),
      m_samplesPerSegment(type == PathType::Linear ? 1 : std::max(1, resolution)) {
    // Without two points there is no segment, so the length stays 0 and lookups return before they
    // reach the table.
    if (m_points.size() < 2) {
        m_sampleDistance.push_back(0);
        return;
    }
    std::size_t segments = m_points.size() - 1;
    m_sampleDistance.reserve(segments * m_samplesPerSegment + 1);
    m_sampleDistance.push_back(0);
    Vector3 previous = m_points.front();
    for (std::size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= m_samplesPerSegment; ++k) {
            Vector3 point = PointOnSegment(s, static_cast<double>(k) / m_samplesPerSegment);
            m_length += Vector3::Distance(previous, point);
            m_sampleDistance.push_back(m_length);
            previous = point;
        }
    }
}

Vector3 TweenPath::PointOnSegment(std::size_t segment, double u) const {
    const Vector3& p1 = m_points[segment];
    const Vector3& p2 = m_points[segment + 1];
    if (m_type == PathType::Linear) {
        return p1 + (p2 - p1) * static_cast<float>(u);
    }
    // Missing neighbours at the ends are mirrored, so the curve leaves and reaches them straight.
    Vector3 p0 = segment > 0 ? m_points[segment - 1] : p1 + (p1 - p2);
    Vector3 p3 = segment + 2 < m_points.size() ? m_points[segment + 2] : p2 + (p2 - p1);
    float t = static_cast<float>(u);
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vector3 TweenPath::PointAtDistance(double distance) const {
    if (m_points.empty()) {
        return {};
    }
    if (m_points.size() == 1 || distance <= 0 || m_length <= 0) {
        return distance >= m_length && m_length > 0 ? m_points.back() : m_points.front();
    }
    if (distance >= m_length) {
        return m_points.back();
    }
    // Here 0 < distance < m_length, so the first entry (0) is not past it and the last one is,
    // which keeps lower and upper inside the table.
    auto it = std::upper_bound(m_sampleDistance.begin(), m_sampleDistance.end(), distance);
    std::size_t upper = static_cast<std::size_t>(it - m_sampleDistance.begin());
    std::size_t lower = upper - 1;
    double span = m_sampleDistance[upper] - m_sampleDistance[lower];
    double within = span > 0 ? (distance - m_sampleDistance[lower]) / span : 0;
    // With 10 samples per segment, lower = 13 and within = 0.5 give segment 1 and u = (3 + 0.5) /
    // 10 = 0.35.
    std::size_t segment = lower / m_samplesPerSegment;
    double u = (static_cast<double>(lower % m_samplesPerSegment) + within) / m_samplesPerSegment;
    return PointOnSegment(segment, u);
}

} // namespace engine
