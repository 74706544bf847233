#pragma once

#include "engine/scene/Vector.h"
#include "engine/tween/TweenTypes.h"

#include <vector>

namespace engine {

/// A path through waypoints, walked by distance so that a path tween moves at an even speed.
class TweenPath {
public:
    /// `resolution` is the number of samples per segment used to measure a curved path (at least 1).
    TweenPath(std::vector<Vector3> points, PathType type, int resolution = 10);

    double Length() const noexcept { return m_length; }
    const std::vector<Vector3>& Points() const noexcept { return m_points; }
    /// The point at `distance` along the path, clamped to its ends.
    Vector3 PointAtDistance(double distance) const;
    /// The point at `progress` (0..1) of the path's length.
    Vector3 PointAtProgress(double progress) const { return PointAtDistance(progress * m_length); }

private:
    /// Point on segment `segment` (0-based) at `u` in 0..1.
    Vector3 PointOnSegment(std::size_t segment, double u) const;

    std::vector<Vector3> m_points;
    PathType m_type;
    int m_samplesPerSegment;
    std::vector<double> m_sampleDistance; ///< distance along the path at each sample
    double m_length = 0;
};

} // namespace engine
