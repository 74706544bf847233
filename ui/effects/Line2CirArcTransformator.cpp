/*
 * Bends a straight segment, and the plane around it, onto a circular arc. Both constructors end in
 * Initialize, which needs the radius and the arc's end points already stored and works out the
 * constants of the mapping. MapLinePoint then uses those constants for each point and changes
 * nothing, so one object can serve a whole text.
 */
#include "ui/effects/Line2CirArcTransformator.h"

#include "game/foundation/common/QuenmarkLog.h"

#include <cmath>
#include <sstream>

namespace game::ui {

namespace {
// Relative closeness under which the arc counts as half or the whole circle: the construction divides
// by the chord's distance from the diameter there.
constexpr double kSingular = 1e-4;

// Works in 32-bit floats; the results are widened to double only when stored.
float Length(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

// The radius must be stored before CalculateEndPoints, which reads it. An arc longer than half the
// circumference is the major one: with a radius of 100 the limit is about 314.16, so a segment of
// 200 gives a minor arc.
Line2CirArcTransformator::Line2CirArcTransformator(engine::Vector2 A, engine::Vector2 A1, engine::Vector2 O,
                                                   engine::Vector2 MapMidPoint) {
    const float R = Length(MapMidPoint - O);
    m_radius = R;
    const float L = Length(A - A1);
    CalculateEndPoints(L, O, MapMidPoint);
    const bool isMajorArc = L > R * 3.1415927f;
    Initialize(A, A1, Complex(O.x, O.y), isMajorArc, L);
    Trace();
}

// The centre is found from the chord: half of it is h, and the centre lies d away from its middle,
// to the right when going from B to B1 with y upwards. For B (0,0), B1 (6,0) and radius 5, h is 3,
// d is 4 and the centre is (3,-4).
Line2CirArcTransformator::Line2CirArcTransformator(engine::Vector2 A, engine::Vector2 A1, engine::Vector2 B,
                                                   engine::Vector2 B1, float Radius, bool isMajorArc) {
    m_radius = Radius;
    m_B = Complex(B.x, B.y);
    m_B1 = Complex(B1.x, B1.y);
    const engine::Vector2 v = (B1 - B) * 0.5f;
    const float h = Length(v);
    const float d = std::sqrt(Radius * Radius - h * h);
    engine::Vector2 O{(B.x + B1.x) * 0.5f, (B.y + B1.y) * 0.5f};
    if (h > 0) {
        O = {O.x + d * v.y / h, O.y - d * v.x / h};
    }
    // The arc's length from its chord: the bending rests on it only through the singular checks.
    double length = 0;
    // A chord longer than the diameter fits no circle of this radius. The length then stays 0, and
    // Initialize marks the mapping as not bendable.
    if (Radius != 0 && h <= std::abs(Radius)) {
        // Half the arc's angle. With h 3 and radius 5 it is about 0.6435, so the minor arc is
        // about 6.44 long and the major one about 24.98.
        const double half = std::asin(static_cast<double>(h) / std::abs(static_cast<double>(Radius)));
        length = 2 * std::abs(static_cast<double>(Radius)) * (isMajorArc ? M_PI - half : half);
    }
    Initialize(A, A1, Complex(O.x, O.y), isMajorArc, length);
    Trace();
}

// Goes from the arc's midpoint half the length each way along the circle. Length over radius is an
// angle in radians: length 200 on radius 100 puts the ends 1 radian either side.
void Line2CirArcTransformator::CalculateEndPoints(float length, engine::Vector2 O, engine::Vector2 mid) {
    const float R = static_cast<float>(m_radius);
    const float lineHalfLength = length * 0.5f;
    const float theta0 = std::atan2(mid.y - O.y, mid.x - O.x);
    auto endPoint = [&](bool clockwise) {
        const float theta = clockwise ? theta0 - lineHalfLength / R : theta0 + lineHalfLength / R;
        return Complex(O.x + R * std::cos(theta), O.y + R * std::sin(theta));
    };
    m_B = endPoint(true);
    m_B1 = endPoint(false);
}

void Line2CirArcTransformator::Initialize(engine::Vector2 A, engine::Vector2 A1, Complex O, bool isMajorArc,
                                          double length) {
    // The two ends are stored crosswise, the parameter A in m_A1 and A1 in m_A. As a result the
    // point A lands on m_B1 and A1 on m_B, so the order matters for the direction of the text.
    m_A1 = Complex(A.x, A.y);
    m_A = Complex(A1.x, A1.y);
    m_O = O;
    m_lineMidPoint = Complex((A.x + A1.x) * 0.5f, (A.y + A1.y) * 0.5f);
    m_BBMidPoint = (m_B + m_B1) / 2.0;

    const double R = m_radius;
    const double circumference = 2 * M_PI * std::abs(R);
    // The square of twice the centre's distance from the chord. It reaches 0 when the chord is a
    // diameter, and s divides below.
    const double s2 = 4 * R * R - std::norm(m_B - m_B1);
    // The length tolerances scale with the circle: for radius 100 they are about 0.063. The
    // comparisons are also false for NaN, so unusable input ends up here as not bendable.
    m_bendable = std::abs(R) > kSingular && std::abs(m_A1 - m_A) > kSingular &&
                 std::abs(length - circumference / 2) > kSingular * circumference &&
                 std::abs(length - circumference) > kSingular * circumference && s2 > 0 && std::isfinite(R);
    if (!m_bendable) {
        // Gives the accessors defined values although MapLinePoint will not use them.
        m_N = m_O;
        m_inversionCircleRadius = 0;
        m_factorForP = 1;
        return;
    }
    const double s = std::sqrt(s2);
    // Puts m_N on the circle itself, opposite the wanted arc: beyond the centre for a minor arc,
    // on the chord's side for a major one. In the example above s is 8, k is -1.25 and m_N is
    // (3,-9).
    const double k = isMajorArc ? 2 * R / s : -2 * R / s;
    m_N = m_O + k * (m_BBMidPoint - m_O);
    m_inversionCircleRadius = std::abs(m_B - m_N);
    // A quotient of complex numbers holds both the turn and the scale that take the segment onto
    // the chord.
    m_factorForP = (m_B1 - m_B) / (m_A1 - m_A);
}

engine::Vector2 Line2CirArcTransformator::MapLinePoint(engine::Vector2 point) const {
    if (!m_bendable) {
        return point;
    }
    const Complex P(point.x, point.y);
    const Complex Q = m_BBMidPoint + m_factorForP * (P - m_lineMidPoint);
    const double r = m_inversionCircleRadius;
    // Inversion in the circle around m_N through both chord ends, which therefore stay in place
    // while the chord between them bulges onto the arc. In the example the squared radius is 90,
    // so the chord's middle (3,0), 9 from m_N, moves to a distance of 10, which is (3,1), the top
    // of the arc.
    const Complex mapped = m_N + r * r / (std::conj(Q) - std::conj(m_N));
    return {static_cast<float>(mapped.real()), static_cast<float>(mapped.imag())};
}

void Line2CirArcTransformator::Trace() const {
    // Returns before any string is built, so the trace costs almost nothing outside debug logging.
    if (!Quenmark::Log::DEBUG()) {
        return;
    }
    std::ostringstream b;
    b << "B: " << m_B;
    Quenmark::Log::I(b.str());
    std::ostringstream b1;
    b1 << "B1:" << m_B1;
    Quenmark::Log::I(b1.str());
}

} // namespace game::ui
