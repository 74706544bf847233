/*
 * Plain float vectors for positions and directions, with arithmetic that returns new values and
 * leaves the operands alone, apart from the compound assignments of Vector2. A Vector2 turns into
 * a Vector3 with z at 0 without a cast, and xy() goes back by dropping z. Equality compares
 * components exactly, so results of float arithmetic that are merely close compare unequal.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A vector no longer than 1e-5 gives the zero vector instead of a division by almost nothing,
    // so a result of length 0 is possible.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    /// `direction` mirrored about the line whose unit normal is `normal`.
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        // With direction (1, -1) and normal (0, 1) the dot product is -1, so (0, 2) is added and
        // the result is (1, 1).
        return direction - normal * (2 * Dot(direction, normal));
    }
    /// The unsigned angle between two directions in degrees, 0 when either is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) {
            return 0;
        }
        float cosine = Dot(from, to) / denominator;
        // Rounding can push the quotient for parallel vectors just past 1 or -1, where acos gives
        // NaN.
        cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
        return std::acos(cosine) * 57.29578f;
    }
    /// Angle() with the sign of the turn from `from` to `to`: positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        float cross = from.x * to.y - from.y * to.x;
        // From (0, 1) to (1, 0) the cross product is -1, giving -90. Opposite directions have a
        // cross product of 0 and give +180.
        return cross < 0 ? -Angle(from, to) : Angle(from, to);
    }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    /// The point turned about `centre` around the view axis by `degrees` (counter-clockwise); z kept.
    static Vector3 RotateAbout(Vector3 point, Vector3 centre, float degrees) {
        const float radians = degrees * 3.14159265358979323846f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float dx = point.x - centre.x;
        const float dy = point.y - centre.y;
        // Turning (2, 0) about (1, 0) by 90 degrees has dx 1 and dy 0, giving (1, 1). The z of the
        // centre plays no part.
        return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, point.z};
    }
};

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

} // namespace engine
