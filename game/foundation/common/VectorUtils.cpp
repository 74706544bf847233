/*
 * Does plane geometry on the x and y of points and returns z as 0. Sloped lines are held as y = k
 * * x + b, which cannot express a vertical one, so the two intersection methods sort out flat and
 * vertical cases first and fall back to Beside when the lines are parallel. Segments only define
 * lines here, so a result may lie outside them. The circle methods find where the lines from an
 * outside point touch a circle.
 */
#include "game/foundation/common/VectorUtils.h"

#include <cmath>

namespace game {
namespace {

// An absolute tolerance, applied to coordinate gaps and to slope differences alike.
constexpr float kEpsilon = 1e-4f;

bool Flat(engine::Vector3 start, engine::Vector3 end) { return std::fabs(start.y - end.y) < kEpsilon; }
bool Vertical(engine::Vector3 start, engine::Vector3 end) { return std::fabs(start.x - end.x) < kEpsilon; }
float Length(engine::Vector3 start, engine::Vector3 end) { return (end.xy() - start.xy()).magnitude(); }

/// The line through two points that are not vertical.
VectorUtils::LineFunction Through(engine::Vector3 start, engine::Vector3 end) {
    const float k = (end.y - start.y) / (end.x - start.x);
    return {k, start.y - k * start.x};
}

engine::Vector3 Meet(VectorUtils::LineFunction a, VectorUtils::LineFunction b) {
    // Solves a.k * x + a.b = b.k * x + b.b, so the slopes must differ. For y = -2x + 5 and y = x +
    // 2, x = (5 - 2) / (1 + 2) = 1 and y = 3.
    const float x = (a.b - b.b) / (b.k - a.k);
    return {x, a.k * x + a.b, 0};
}

/// Above or below start1 on the bisector's x, by `offset`: above when segment 1 runs to the right.
engine::Vector3 Beside(engine::Vector3 start1, engine::Vector3 end1, float offset) {
    const float m = (start1.x + end1.x) / 2;
    return {m, start1.x < end1.x ? start1.y + offset : start1.y - offset, 0};
}

} // namespace

engine::Vector3 VectorUtils::GetInteract(engine::Vector3 start1, engine::Vector3 end1, float y) {
    const float dx = end1.x - start1.x;
    if (std::fabs(dx) < 0.001f) {
        return {};
    }
    // From (0, 0) to (4, 2) with y = 1, k is 0.5 and x = 0 + 1 / 0.5 = 2. The segment must not be
    // flat, since k is the divisor below.
    const float k = (end1.y - start1.y) / dx;
    return {start1.x + (y - start1.y) / k, y, 0};
}

VectorUtils::LineFunction VectorUtils::GetPerpendicularLineFunc(engine::Vector3 start, engine::Vector3 end) {
    // The negative reciprocal of the segment's slope. It divides by the y difference, so callers
    // handle flat segments beforehand. For (0, 0) to (4, 2), k = 4 / -2 = -2, and through the
    // midpoint (2, 1) b = 1 + 4 = 5.
    const float k = (end.x - start.x) / (start.y - end.y);
    const float midX = (start.x + end.x) / 2;
    const float midY = (start.y + end.y) / 2;
    return {k, midY - k * midX};
}

engine::Vector3 VectorUtils::GetPerpendicular(engine::Vector3 start1, engine::Vector3 end1, engine::Vector3 start2,
                                              engine::Vector3 end2) {
    const bool flat1 = Flat(start1, end1);
    const bool vertical2 = Vertical(start2, end2);
    if (vertical2 && !flat1) {
        const LineFunction bisector = GetPerpendicularLineFunc(start1, end1);
        return {start2.x, bisector.k * start2.x + bisector.b, 0};
    }
    // The bisector of a flat segment is the vertical x = m, which has no k, so m is put straight
    // into the second line.
    if (flat1 && !vertical2) {
        const float m = (start1.x + end1.x) / 2;
        const LineFunction line = Through(start2, end2);
        return {m, line.k * m + line.b, 0};
    }
    if (!flat1 && !vertical2) {
        const LineFunction bisector = GetPerpendicularLineFunc(start1, end1);
        const LineFunction line = Through(start2, end2);
        if (std::fabs(bisector.k - line.k) >= kEpsilon) {
            return Meet(bisector, line);
        }
    }
    // Reached when the bisector and the second line are parallel, either both vertical or with
    // slopes closer than kEpsilon. For (0, 0) to (4, 0) and a vertical second segment the result
    // is (2, 4).
    return Beside(start1, end1, Length(start1, end1));
}

engine::Vector3 VectorUtils::GetPerpendicularInteract(engine::Vector3 start1, engine::Vector3 end1,
                                                      engine::Vector3 start2, engine::Vector3 end2) {
    const bool flat1 = Flat(start1, end1);
    const bool flat2 = Flat(start2, end2);
    if (flat1 && flat2) {
        // Both bisectors are vertical and so do not cross at a single point. The offset here is
        // half the length, not the full length used for sloped parallels below: (0, 0) to (4, 0)
        // gives (2, 2).
        return Beside(start1, end1, Length(start1, end1) / 2);
    }
    if (flat1) {
        const float m1 = (start1.x + end1.x) / 2;
        const LineFunction bisector2 = GetPerpendicularLineFunc(start2, end2);
        return {m1, bisector2.k * m1 + bisector2.b, 0};
    }
    if (flat2) {
        const float m2 = (start2.x + end2.x) / 2;
        const LineFunction bisector1 = GetPerpendicularLineFunc(start1, end1);
        return {m2, bisector1.k * m2 + bisector1.b, 0};
    }
    const LineFunction bisector1 = GetPerpendicularLineFunc(start1, end1);
    const LineFunction bisector2 = GetPerpendicularLineFunc(start2, end2);
    if (std::fabs(bisector1.k - bisector2.k) < kEpsilon) {
        return Beside(start1, end1, Length(start1, end1));
    }
    return Meet(bisector1, bisector2);
}

std::pair<engine::Vector3, engine::Vector3> VectorUtils::GetCircleInteract(engine::Vector3 center, engine::Vector3 end,
                                                                           float radius) {
    const double vx = static_cast<double>(end.x) - center.x;
    const double vy = static_cast<double>(end.y) - center.y;
    const double d = std::sqrt(vx * vx + vy * vy);
    // The ratio must lie within acos's range, with d above 0, or the results are NaN;
    // TryGetCircleInteract checks this first. With the center at (0, 0), end (5, 0) and radius 3,
    // r is 0.6 and (ux, uy) is (3, 0), the point of the circle facing end. Turning it by acos(0.6)
    // each way gives (1.8, 2.4) and (1.8, -2.4), counterclockwise one first.
    const double r = radius / d;
    const double theta = std::acos(r);
    const double ux = vx * r;
    const double uy = vy * r;
    auto turned = [&](double phi) {
        const double x = ux * std::cos(phi) - uy * std::sin(phi);
        const double y = ux * std::sin(phi) + uy * std::cos(phi);
        return engine::Vector3{static_cast<float>(center.x + x), static_cast<float>(center.y + y), 0};
    };
    return {turned(theta), turned(-theta)};
}

std::optional<std::pair<engine::Vector3, engine::Vector3>>
VectorUtils::TryGetCircleInteract(engine::Vector3 center, engine::Vector3 end, float radius) {
    const double dx = static_cast<double>(end.x) - center.x;
    const double dy = static_cast<double>(end.y) - center.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // A point exactly on the circle passes: the angle is then 0 and both results fall on end, up
    // to rounding.
    if (!std::isfinite(d) || !std::isfinite(radius) || radius < 0 || d == 0 || d < radius) {
        return std::nullopt;
    }
    return GetCircleInteract(center, end, radius);
}

} // namespace game
