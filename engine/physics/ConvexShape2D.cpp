#include "engine/physics/ConvexShape2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <numbers>
#include <type_traits>

namespace engine::detail {

namespace {

constexpr double kHullTolerance = 1e-12;   // cross products below this are collinear
constexpr double kFeatureTolerance = 1e-6; // support points this close share a face
constexpr double kParallel = 1e-12;

Vec2d Normalised(Vec2d v, Vec2d fallback) {
    double length = v.Length();
    return length > 1e-12 ? v * (1.0 / length) : fallback;
}

bool IsFinite(const ConvexShape2D& shape) {
    if (!std::isfinite(shape.radius)) {
        return false;
    }
    for (std::size_t i = 0; i < shape.count; ++i) {
        if (!std::isfinite(shape.points[i].x) || !std::isfinite(shape.points[i].y)) {
            return false;
        }
    }
    return true;
}

Vec2d ClosestOnSegment(Vec2d p, Vec2d a, Vec2d b) {
    Vec2d e = b - a;
    double lengthSq = Vec2d::Dot(e, e);
    if (lengthSq <= 0) {
        return a;
    }
    double s = std::clamp(Vec2d::Dot(p - a, e) / lengthSq, 0.0, 1.0);
    return a + e * s;
}

/// Room for N points that is not cleared when made (a plain array of Vec2d would zero them all).
/// Byte storage holds the points as implicitly created objects: Vec2d is trivially copyable.
template <std::size_t N>
struct Scratch {
    alignas(Vec2d) std::byte storage[N * sizeof(Vec2d)];
    Vec2d* begin() { return std::launder(reinterpret_cast<Vec2d*>(storage)); }
    Vec2d& operator[](std::size_t i) { return begin()[i]; }
    static constexpr std::size_t size() { return N; }
};
static_assert(std::is_trivially_copyable_v<Vec2d> && std::is_trivially_destructible_v<Vec2d>);

/// The hull below for a round `target` (one point) and a `mover` that is an upright box (as Box
/// makes one turned by 0): the box's corners around the point, bottom left first, counter-clockwise.
/// Taken only where each test the hull below makes on those four points comes out as for any
/// proper box (none merged, none collinear), so the hull is the same, to the bit; false otherwise.
bool UprightBoxAroundPoint(const ConvexShape2D& target, const ConvexShape2D& mover, ConvexShape2D& hull) {
    if (target.count != 1 || mover.count != 4) {
        return false;
    }
    const auto& m = mover.points;
    if (!(m[0].y == m[1].y && m[1].x == m[2].x && m[2].y == m[3].y && m[3].x == m[0].x)) {
        return false;
    }
    const Vec2d p = target.points[0];
    // The four differences in the order the sort below gives them when the box is proper.
    const Vec2d a = p - m[2];
    const Vec2d b = p - m[1];
    const Vec2d c = p - m[3];
    const Vec2d d = p - m[0];
    const auto before = [](Vec2d u, Vec2d v) { return u.x < v.x || (u.x == v.x && u.y < v.y); };
    const auto same = [](Vec2d u, Vec2d v) {
        return std::abs(u.x - v.x) < kHullTolerance && std::abs(u.y - v.y) < kHullTolerance;
    };
    const auto left = [](Vec2d from, Vec2d to, Vec2d q) { return Vec2d::Cross(to - from, q - from) > kHullTolerance; };
    if (!before(a, b) || !before(b, c) || !before(c, d) || same(a, b) || same(b, c) || same(c, d) || left(a, b, c) ||
        !left(a, c, d) || left(d, c, b) || !left(d, b, a)) {
        return false;
    }
    hull.radius = target.radius + mover.radius;
    hull.points[0] = a;
    hull.points[1] = c;
    hull.points[2] = d;
    hull.points[3] = b;
    hull.count = 4;
    return true;
}

/// The hull below for an upright box `mover` and a level or plumb segment `target` (the walls):
/// the eight differences make a grid of two columns or two rows, so the hull is their bounding
/// box, its lowest left corner first, counter-clockwise. Taken only where no difference is zero
/// (so equal values are equal bits) and every gap between the grid's lines, times the other
/// side's extent, lies far above the hull's collinear tolerance, which makes each of its tests
/// come out as for any proper grid; false otherwise.
bool UprightBoxAroundAxisSegment(const ConvexShape2D& target, const ConvexShape2D& mover, ConvexShape2D& hull) {
    if (target.count != 2 || mover.count != 4) {
        return false;
    }
    const auto& m = mover.points;
    const auto& t = target.points;
    if (!(m[0].y == m[1].y && m[1].x == m[2].x && m[2].y == m[3].y && m[3].x == m[0].x) ||
        !((t[0].x == t[1].x) != (t[0].y == t[1].y))) {
        return false;
    }
    std::array<double, 8> xs;
    std::array<double, 8> ys;
    std::size_t n = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 4; ++j, ++n) {
            const Vec2d d = t[i] - m[j];
            if (d.x == 0 || d.y == 0) {
                return false;
            }
            xs[n] = d.x;
            ys[n] = d.y;
        }
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const double width = xs.back() - xs.front();
    const double height = ys.back() - ys.front();
    constexpr double Clear = 1e-9;
    const auto spaced = [](const std::array<double, 8>& values, double across) {
        for (std::size_t i = 1; i < values.size(); ++i) {
            const double gap = values[i] - values[i - 1];
            if (gap != 0 && (gap < Clear || gap * across < Clear)) {
                return false;
            }
        }
        return true;
    };
    if (!(width > Clear && height > Clear) || !spaced(xs, height) || !spaced(ys, width)) {
        return false;
    }
    hull.radius = target.radius + mover.radius;
    hull.points[0] = {xs.front(), ys.front()};
    hull.points[1] = {xs.back(), ys.front()};
    hull.points[2] = {xs.back(), ys.back()};
    hull.points[3] = {xs.front(), ys.back()};
    hull.count = 4;
    return true;
}

ConvexShape2D MinkowskiDifference(const ConvexShape2D& target, const ConvexShape2D& mover, bool shortcuts = true) {
    if (ConvexShape2D upright; shortcuts && (UprightBoxAroundPoint(target, mover, upright) ||
                                             UprightBoxAroundAxisSegment(target, mover, upright))) {
        return upright;
    }
    // Only the first n entries of either buffer are ever read, so neither is cleared first.
    Scratch<ConvexShape2D::kMaxPoints * ConvexShape2D::kMaxPoints> input;
    std::size_t n = 0;
    for (std::size_t i = 0; i < target.count; ++i) {
        for (std::size_t j = 0; j < mover.count && n < input.size(); ++j) {
            input[n++] = target.points[i] - mover.points[j];
        }
    }
    std::sort(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(n),
              [](Vec2d a, Vec2d b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto last = std::unique(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(n), [](Vec2d a, Vec2d b) {
        return std::abs(a.x - b.x) < kHullTolerance && std::abs(a.y - b.y) < kHullTolerance;
    });
    n = static_cast<std::size_t>(last - input.begin());

    ConvexShape2D hull;
    hull.radius = target.radius + mover.radius;
    if (n <= 1) {
        hull.points[0] = n == 1 ? input[0] : Vec2d{};
        hull.count = 1;
        return hull;
    }
    // Monotone chain, counter-clockwise, collinear points dropped.
    Scratch<2 * ConvexShape2D::kMaxPoints * ConvexShape2D::kMaxPoints + 1> chain;
    std::size_t k = 0;
    auto turnsLeft = [&](Vec2d p) {
        return Vec2d::Cross(chain[k - 1] - chain[k - 2], p - chain[k - 2]) > kHullTolerance;
    };
    for (std::size_t i = 0; i < n; ++i) {
        while (k >= 2 && !turnsLeft(input[i])) {
            --k;
        }
        chain[k++] = input[i];
    }
    std::size_t lower = k + 1;
    for (std::size_t i = n - 1; i-- > 0;) {
        while (k >= lower && !turnsLeft(input[i])) {
            --k;
        }
        chain[k++] = input[i];
    }
    --k; // the first point closes the chain
    hull.count = std::min<std::size_t>(k, ConvexShape2D::kMaxPoints);
    std::copy_n(chain.begin(), hull.count, hull.points.begin());
    return hull;
}

/// The origin lies beyond the rounded shape's bounds by far more than any rounding of the
/// distance to it, so it neither touches nor overlaps the shape.
bool FarOutside(const ConvexShape2D& shape) {
    constexpr double Clear = 1e-3;
    double minX = shape.points[0].x;
    double maxX = minX;
    double minY = shape.points[0].y;
    double maxY = minY;
    for (std::size_t i = 1; i < shape.count; ++i) {
        minX = std::min(minX, shape.points[i].x);
        maxX = std::max(maxX, shape.points[i].x);
        minY = std::min(minY, shape.points[i].y);
        maxY = std::max(maxY, shape.points[i].y);
    }
    const double reach = shape.radius + Clear;
    return minX > reach || maxX < -reach || minY > reach || maxY < -reach;
}

struct Closest {
    double distance = 0; // to the rounded surface, negative inside
    Vec2d normal;
};

/// Signed distance from `p` to a rounded convex shape, with the outward normal there.
Closest ClosestTo(Vec2d p, const ConvexShape2D& shape) {
    const auto& v = shape.points;
    if (shape.count == 1) {
        Vec2d diff = p - v[0];
        return {diff.Length() - shape.radius, Normalised(diff, {0, 1})};
    }
    if (shape.count == 2) {
        Vec2d diff = p - ClosestOnSegment(p, v[0], v[1]);
        Vec2d edge = v[1] - v[0];
        return {diff.Length() - shape.radius, Normalised(diff, Normalised({-edge.y, edge.x}, {0, 1}))};
    }
    double maxSeparation = -std::numeric_limits<double>::infinity();
    Vec2d maxNormal;
    for (std::size_t i = 0; i < shape.count; ++i) {
        Vec2d a = v[i];
        Vec2d e = v[(i + 1) % shape.count] - a;
        Vec2d n = Normalised({e.y, -e.x}, {0, 1});
        double separation = Vec2d::Dot(p - a, n);
        if (separation > maxSeparation) {
            maxSeparation = separation;
            maxNormal = n;
        }
    }
    if (maxSeparation <= 0) {
        return {maxSeparation - shape.radius, maxNormal};
    }
    double best = std::numeric_limits<double>::infinity();
    Vec2d bestDiff;
    for (std::size_t i = 0; i < shape.count; ++i) {
        Vec2d diff = p - ClosestOnSegment(p, v[i], v[(i + 1) % shape.count]);
        double length = diff.Length();
        if (length < best) {
            best = length;
            bestDiff = diff;
        }
    }
    return {best - shape.radius, Normalised(bestDiff, maxNormal)};
}

struct Feature {
    Vec2d low; // extremes of the face along the tangent (-n.y, n.x)
    Vec2d high;
    bool isPoint = true;
};

/// The face of `shape` furthest along `direction`, on its rounded surface.
Feature Support(const ConvexShape2D& shape, Vec2d direction) {
    double best = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < shape.count; ++i) {
        best = std::max(best, Vec2d::Dot(shape.points[i], direction));
    }
    Vec2d tangent{-direction.y, direction.x};
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    Feature feature;
    for (std::size_t i = 0; i < shape.count; ++i) {
        Vec2d p = shape.points[i];
        if (Vec2d::Dot(p, direction) < best - kFeatureTolerance) {
            continue;
        }
        double t = Vec2d::Dot(p, tangent);
        if (t < low) {
            low = t;
            feature.low = p;
        }
        if (t > high) {
            high = t;
            feature.high = p;
        }
    }
    feature.low = feature.low + direction * shape.radius;
    feature.high = feature.high + direction * shape.radius;
    feature.isPoint = high - low < 1e-9;
    return feature;
}

/// Where two touching shapes meet: the middle of the shared stretch when two faces lie flat on
/// each other, else the touching corner. Always on the target's surface.
Vec2d ContactPoint(const ConvexShape2D& target, const ConvexShape2D& mover, Vec2d normal) {
    Feature onTarget = Support(target, normal);
    if (onTarget.isPoint) {
        return onTarget.low;
    }
    Feature onMover = Support(mover, -normal);
    Vec2d tangent{-normal.y, normal.x};
    double targetLow = Vec2d::Dot(onTarget.low, tangent);
    double targetHigh = Vec2d::Dot(onTarget.high, tangent);
    double moverLow = Vec2d::Dot(onMover.low, tangent);
    double moverHigh = Vec2d::Dot(onMover.high, tangent);
    if (moverLow > moverHigh) {
        std::swap(moverLow, moverHigh); // the mover's face runs the other way round
    }
    double s;
    double low = std::max(targetLow, moverLow);
    double high = std::min(targetHigh, moverHigh);
    if (low <= high) {
        s = (low + high) / 2;
    } else {
        s = std::clamp((moverLow + moverHigh) / 2, targetLow, targetHigh);
    }
    return onTarget.low + tangent * (s - targetLow);
}

} // namespace

double Vec2d::Length() const { return std::sqrt(x * x + y * y); }

ConvexShape2D DifferenceHull(const ConvexShape2D& target, const ConvexShape2D& mover, bool shortcuts) {
    return MinkowskiDifference(target, mover, shortcuts);
}

ConvexShape2D ConvexShape2D::Point(Vec2d p, double radius) {
    ConvexShape2D shape;
    shape.points[0] = p;
    shape.count = 1;
    shape.radius = radius;
    return shape;
}

ConvexShape2D ConvexShape2D::Segment(Vec2d a, Vec2d b, double radius) {
    ConvexShape2D shape;
    shape.points[0] = a;
    shape.points[1] = b;
    shape.count = 2;
    shape.radius = radius;
    return shape;
}

ConvexShape2D ConvexShape2D::Box(Vec2d centre, Vec2d size, double angleDegrees) {
    double radians = angleDegrees * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double hx = std::abs(size.x) / 2;
    double hy = std::abs(size.y) / 2;
    const Vec2d corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    ConvexShape2D shape;
    for (const Vec2d& corner : corners) {
        shape.points[shape.count++] = centre + Vec2d{corner.x * c - corner.y * s, corner.x * s + corner.y * c};
    }
    return shape;
}

ConvexShape2D ConvexShape2D::Translated(Vec2d by) const {
    ConvexShape2D moved = *this;
    for (std::size_t i = 0; i < count; ++i) {
        moved.points[i] = points[i] + by;
    }
    return moved;
}

void ConvexShape2D::Bounds(Vec2d& min, Vec2d& max) const {
    min = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    max = -min;
    for (std::size_t i = 0; i < count; ++i) {
        min = {std::min(min.x, points[i].x), std::min(min.y, points[i].y)};
        max = {std::max(max.x, points[i].x), std::max(max.y, points[i].y)};
    }
    min = min - Vec2d{radius, radius};
    max = max + Vec2d{radius, radius};
}

Separation Separate(const ConvexShape2D& mover, const ConvexShape2D& target) {
    if (!IsFinite(mover) || !IsFinite(target)) {
        return {std::numeric_limits<double>::infinity(), {0, 1}, {}};
    }
    ConvexShape2D difference = MinkowskiDifference(target, mover);
    Closest closest = ClosestTo({0, 0}, difference);
    return {closest.distance, closest.normal, ContactPoint(target, mover, closest.normal)};
}

std::optional<ShapeCast> Cast(const ConvexShape2D& mover, Vec2d direction, double maxDistance,
                              const ConvexShape2D& target, bool withPoint) {
    if (!IsFinite(mover) || !IsFinite(target) || !std::isfinite(direction.x) || !std::isfinite(direction.y)) {
        return std::nullopt;
    }
    // Moving the mover by d·t moves the origin by d·t relative to the difference shape, so the cast
    // is a ray from the origin into the rounded polygon target ⊖ mover.
    ConvexShape2D difference = MinkowskiDifference(target, mover);
    // The start matters only when it touches or overlaps: an origin well outside the difference's
    // bounds is neither, and its exact distance is never read.
    Closest start{std::numeric_limits<double>::infinity(), {}};
    if (!FarOutside(difference)) {
        start = ClosestTo({0, 0}, difference);
    }
    // Touching counts as a hit at 0 only when moving inward; nothing lies inside a thin edge, so a
    // cast starting on one (or a rounding error away from it) always moves off it.
    bool touching = start.distance <= kTouchTolerance;
    bool thin = difference.count <= 2 && difference.radius <= kTouchTolerance;
    if (start.distance < -kTouchTolerance || (touching && !thin && Vec2d::Dot(direction, start.normal) < -kParallel)) {
        return ShapeCast{0, start.normal, ContactPoint(target, mover, start.normal), true};
    }

    const auto& v = difference.points;
    const double r = difference.radius;
    double best = std::numeric_limits<double>::infinity();
    Vec2d bestNormal;
    auto tryEdge = [&](Vec2d a, Vec2d b) {
        Vec2d e = b - a;
        double length = e.Length();
        if (length < 1e-12) {
            return;
        }
        Vec2d n{e.y / length, -e.x / length};
        double approach = Vec2d::Dot(direction, n);
        if (approach >= -kParallel) {
            return; // moving along or away from this face
        }
        double t = (r + Vec2d::Dot(a, n)) / approach;
        if (t < -kTouchTolerance || (touching && t <= kTouchTolerance)) {
            return;
        }
        t = std::max(t, 0.0);
        double along = Vec2d::Dot(direction * t - a, e) / length;
        if (along < -1e-7 || along > length + 1e-7) {
            return;
        }
        if (t < best) {
            best = t;
            bestNormal = n;
        }
    };
    if (difference.count == 2) {
        tryEdge(v[0], v[1]);
        tryEdge(v[1], v[0]);
    } else if (difference.count > 2) {
        for (std::size_t i = 0; i < difference.count; ++i) {
            tryEdge(v[i], v[(i + 1) % difference.count]);
        }
    }
    if (r > 0) {
        for (std::size_t i = 0; i < difference.count; ++i) {
            Vec2d f = -v[i];
            double b = Vec2d::Dot(f, direction);
            if (b >= 0) {
                continue;
            }
            double disc = b * b - (Vec2d::Dot(f, f) - r * r);
            if (disc < 0) {
                continue;
            }
            double t = -b - std::sqrt(disc);
            if (t < -kTouchTolerance || (touching && t <= kTouchTolerance)) {
                continue;
            }
            t = std::max(t, 0.0);
            if (t < best) {
                best = t;
                bestNormal = Normalised(direction * t - v[i], -direction);
            }
        }
    }
    // No face or corner met: nothing is hit, even by an endless cast.
    if (!std::isfinite(best) || !(best <= maxDistance)) {
        return std::nullopt;
    }
    ShapeCast hit{best, bestNormal, {}, false};
    if (withPoint) {
        hit.point = ContactPointOf(mover, direction, hit, target);
    }
    return hit;
}

Vec2d ContactPointOf(const ConvexShape2D& mover, Vec2d direction, const ShapeCast& hit, const ConvexShape2D& target) {
    return ContactPoint(target, mover.Translated(direction * hit.distance), hit.normal);
}

} // namespace engine::detail
