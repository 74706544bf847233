#pragma once

#include "engine/scene/Vector.h"

#include <complex>

namespace game::ui {

/// Maps the plane so that a straight segment lands on an arc of a circle as long as the segment: a
/// similarity onto the arc's chord, then an inversion that bends the chord onto the arc. Points are
/// complex numbers of 64-bit floats inside; some steps run in 32-bit floats as the text layouts expect.
class Line2CirArcTransformator {
public:
    using Complex = std::complex<double>;

    /// The segment from `A` to `A1`, the circle's centre and the point of the circle where the arc's
    /// midpoint lies (the radius is its distance from the centre).
    Line2CirArcTransformator(engine::Vector2 A, engine::Vector2 A1, engine::Vector2 O, engine::Vector2 MapMidPoint);
    /// The segment, the arc's end points and the radius; `isMajorArc` picks the longer arc.
    Line2CirArcTransformator(engine::Vector2 A, engine::Vector2 A1, engine::Vector2 B, engine::Vector2 B1, float Radius,
                             bool isMajorArc);

    engine::Vector2 MapLinePoint(engine::Vector2 point) const;

    /// False for the inputs the mapping cannot bend: a radius of 0, a segment of no length, or one half
    /// or the whole circumference long (the chord is a diameter, or its ends meet). MapLinePoint then
    /// gives the point back unchanged.
    bool Bendable() const noexcept { return m_bendable; }

    Complex A1() const noexcept { return m_A1; }
    Complex A() const noexcept { return m_A; }
    Complex LineMidPoint() const noexcept { return m_lineMidPoint; }
    Complex B() const noexcept { return m_B; }
    Complex B1() const noexcept { return m_B1; }
    Complex BBMidPoint() const noexcept { return m_BBMidPoint; }
    Complex O() const noexcept { return m_O; }
    double Radius() const noexcept { return m_radius; }
    Complex N() const noexcept { return m_N; }
    double InversionCircleRadius() const noexcept { return m_inversionCircleRadius; }
    Complex FactorForP() const noexcept { return m_factorForP; }

    static Complex VectorAsComplex(engine::Vector2 vector) { return {vector.x, vector.y}; }

private:
    void CalculateEndPoints(float length, engine::Vector2 O, engine::Vector2 mid);
    void Initialize(engine::Vector2 A, engine::Vector2 A1, Complex O, bool isMajorArc, double length);
    void Trace() const;

    Complex m_A1;
    Complex m_A;
    Complex m_lineMidPoint;
    Complex m_B;
    Complex m_B1;
    Complex m_BBMidPoint;
    Complex m_O;
    double m_radius = 0;
    Complex m_N;
    double m_inversionCircleRadius = 0;
    Complex m_factorForP;
    bool m_bendable = false;
};

} // namespace game::ui
