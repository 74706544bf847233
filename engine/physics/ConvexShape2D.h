#pragma once

#include "engine/scene/Vector.h"

#include <array>
#include <cstddef>
#include <optional>

namespace engine::detail {

/// Double-precision vector for the physics math; the public API stays in float.
struct Vec2d {
    double x = 0;
    double y = 0;

    constexpr Vec2d() = default;
    constexpr Vec2d(double x_, double y_) : x(x_), y(y_) {}
    constexpr Vec2d(Vector2 v) : x(v.x), y(v.y) {}

    constexpr Vec2d operator+(Vec2d o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2d operator-(Vec2d o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2d operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2d operator-() const { return {-x, -y}; }
    constexpr Vector2 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    double Length() const;
    static constexpr double Dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }
    static constexpr double Cross(Vec2d a, Vec2d b) { return a.x * b.y - a.y * b.x; }
};

/// Distances below this count as touching (world units).
inline constexpr double kTouchTolerance = 1e-5;

/// A convex polygon (1 point: disc, 2 points: capsule, more: counter-clockwise polygon) grown by
/// `radius`. Every collider and every cast shape is one or more of these, in world space.
struct ConvexShape2D {
    static constexpr std::size_t kMaxPoints = 8;
    std::array<Vec2d, kMaxPoints> points{};
    std::size_t count = 0;
    double radius = 0;

    static ConvexShape2D Point(Vec2d p, double radius = 0);
    static ConvexShape2D Segment(Vec2d a, Vec2d b, double radius = 0);
    /// A box of `size` centred on `centre`, turned by `angleDegrees` counter-clockwise.
    static ConvexShape2D Box(Vec2d centre, Vec2d size, double angleDegrees);
    ConvexShape2D Translated(Vec2d by) const;
    void Bounds(Vec2d& min, Vec2d& max) const;
};

/// How far apart two shapes are: negative when they overlap.
struct Separation {
    double distance = 0;
    Vec2d normal;  ///< unit, from `target` towards `mover`
    Vec2d closest; ///< the point of `target`'s surface nearest to `mover`
};

Separation Separate(const ConvexShape2D& mover, const ConvexShape2D& target);

/// The convex hull of `target` minus `mover` (the origin lies in it exactly when they overlap), as
/// the casts take it: for an upright box past a disc or a level or plumb segment straight from
/// their corners, else by the general hull (`shortcuts` false: always), to the same bits.
ConvexShape2D DifferenceHull(const ConvexShape2D& target, const ConvexShape2D& mover, bool shortcuts = true);

/// The first contact of `mover` moving along unit `direction` for at most `maxDistance`.
struct ShapeCast {
    double distance = 0;
    Vec2d normal; ///< unit, the target's surface normal at the contact
    Vec2d point;  ///< the contact point on the target's surface
    /// The shapes overlapped (or touched while moving inward) at the start; distance is 0 and
    /// normal is the separation normal.
    bool startedOverlapping = false;
};

/// Without `withPoint` the hit's point is left unset (not for a start overlapping): ContactPointOf
/// gives it afterwards, to the bit, for the one hit kept of many.
std::optional<ShapeCast> Cast(const ConvexShape2D& mover, Vec2d direction, double maxDistance,
                              const ConvexShape2D& target, bool withPoint = true);

/// The point Cast gives a hit that did not start overlapping.
Vec2d ContactPointOf(const ConvexShape2D& mover, Vec2d direction, const ShapeCast& hit, const ConvexShape2D& target);

} // namespace engine::detail
