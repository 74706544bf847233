#pragma once

#include "engine/scene/Vector.h"

#include <optional>
#include <utility>

namespace game {

/// Plane geometry of the shoot modes and the nectar booster, in the playfield's plane (x to the
/// right, y up). Only x and y of the arguments are read; every point answered has z = 0.
class VectorUtils {
public:
    /// A line y = k·x + b.
    struct LineFunction {
        float k = 0;
        float b = 0;
    };

    /// The point at height `y` on the line through the two points; the zero point for a vertical
    /// line (x difference below 0.001). A flat line never reaches another height (infinite x).
    static engine::Vector3 GetInteract(engine::Vector3 start1, engine::Vector3 end1, float y);
    /// The perpendicular bisector of the segment. The segment must not be flat.
    static LineFunction GetPerpendicularLineFunc(engine::Vector3 start, engine::Vector3 end);
    /// Where the perpendicular bisector of segment 1 meets the line through start2 and end2; for
    /// parallel or degenerate cases a point on the bisector, a segment's length away from start1.
    static engine::Vector3 GetPerpendicular(engine::Vector3 start1, engine::Vector3 end1, engine::Vector3 start2,
                                            engine::Vector3 end2);
    /// Where the perpendicular bisectors of the two segments meet, with the same fallbacks.
    static engine::Vector3 GetPerpendicularInteract(engine::Vector3 start1, engine::Vector3 end1,
                                                    engine::Vector3 start2, engine::Vector3 end2);
    /// The points where the two tangents from `end` touch the circle: first turned counterclockwise,
    /// then clockwise. A point inside the circle has no tangent and answers non-numbers.
    static std::pair<engine::Vector3, engine::Vector3> GetCircleInteract(engine::Vector3 center, engine::Vector3 end,
                                                                         float radius);
    /// GetCircleInteract, or nothing when `end` lies inside the circle or at its centre (or any
    /// input is not a number), so a non-number never reaches a position.
    static std::optional<std::pair<engine::Vector3, engine::Vector3>>
    TryGetCircleInteract(engine::Vector3 center, engine::Vector3 end, float radius);
};

} // namespace game
