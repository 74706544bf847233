/*
 * Checks planar line and circle geometry done on Vector3 values: where a line reaches a height,
 * where perpendicular bisectors meet other lines, and where tangents touch a circle. Much of it
 * covers vertical, flat and parallel input, for which the usual slope formula has no answer and a
 * fixed substitute is expected.
 */
#include "game/foundation/common/VectorUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using engine::Vector3;

// x and y get a tolerance for float rounding, while z must be exactly 0 even when the input points
// carry another z.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_EQ(actual.z, 0.0f);
}

TEST(VectorUtils, InteractFindsTheLineAtAHeight) {
    ExpectNear(VectorUtils::GetInteract({0, 0, 5}, {2, 2, 5}, 1), {1, 1, 0});
    // The slope is -1/2, so height 2 is reached at x 0, beyond the end of the segment: the line is
    // extended, not clipped.
    ExpectNear(VectorUtils::GetInteract({4, 0}, {2, 1}, 2), {0, 2, 0});
    // A vertical line (x difference below 0.001) answers the zero point.
    EXPECT_EQ(VectorUtils::GetInteract({1, 0}, {1.0005f, 4}, 2), (Vector3{0, 0, 0}));
}

TEST(VectorUtils, PerpendicularLineFuncIsTheBisector) {
    // The midpoint is (1, 1) and the slope 1 turns into -1, which gives y = -x + 2.
    const VectorUtils::LineFunction line = VectorUtils::GetPerpendicularLineFunc({0, 0}, {2, 2});
    EXPECT_FLOAT_EQ(line.k, -1);
    EXPECT_FLOAT_EQ(line.b, 2);
}

TEST(VectorUtils, PerpendicularMeetsTheSecondLine) {
    struct Case {
        const char* name;
        Vector3 s1, e1, s2, e2;
        Vector3 expected;
    };
    const float diagonal = std::sqrt(8.0f);
    const Case cases[] = {
        {"line 2 vertical", {0, 0}, {2, 2}, {5, 0}, {5, 1}, {5, -3}},
        {"segment 1 flat", {0, 0}, {2, 0}, {0, 0}, {2, 2}, {1, 1}},
        {"general", {0, 0}, {2, 2}, {0, 0}, {1, 0}, {2, 0}},
        {"flat and vertical", {0, 0}, {2, 0}, {3, 0}, {3, 5}, {1, 2}},
        {"flat and vertical, leftwards", {2, 0}, {0, 0}, {3, 0}, {3, 5}, {1, -2}},
        {"parallel", {0, 0}, {2, 2}, {0, 5}, {1, 4}, {1, diagonal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(VectorUtils::GetPerpendicular(c.s1, c.e1, c.s2, c.e2), c.expected);
    }
}

TEST(VectorUtils, PerpendicularInteractMeetsBothBisectors) {
    struct Case {
        const char* name;
        Vector3 s1, e1, s2, e2;
        Vector3 expected;
    };
    const float diagonal = std::sqrt(8.0f);
    // In the general case y = -x + 2 and y = x - 2 meet at (2, 0). With both segments flat the
    // bisectors coincide at x = 1, and the direction of segment 1 decides the sign of y.
    const Case cases[] = {
        {"segment 1 flat", {0, 0}, {2, 0}, {0, 0}, {0, 2}, {1, 1}},
        {"segment 2 flat", {0, 0}, {0, 2}, {0, 0}, {2, 0}, {1, 1}},
        {"both flat", {0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 1}},
        {"both flat, leftwards", {2, 0}, {0, 0}, {0, 1}, {2, 1}, {1, -1}},
        {"general", {0, 0}, {2, 2}, {0, 0}, {2, -2}, {2, 0}},
        {"parallel bisectors", {0, 0}, {2, 2}, {0, 1}, {2, 3}, {1, diagonal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(VectorUtils::GetPerpendicularInteract(c.s1, c.e1, c.s2, c.e2), c.expected);
    }
}

TEST(VectorUtils, CircleInteractGivesBothTangentPoints) {
    // The tangent points lie at x = 1 * 1 / 2 = 0.5 and y = ±sqrt(1 - 0.25). The first one is on
    // the left, looking from the centre to the point.
    const auto [first, second] = VectorUtils::GetCircleInteract({0, 0}, {2, 0}, 1);
    ExpectNear(first, {0.5f, 0.8660254f, 0});
    ExpectNear(second, {0.5f, -0.8660254f, 0});
    const auto [a, b] = VectorUtils::GetCircleInteract({1, 1}, {1, 3}, 1); // straight above the centre
    ExpectNear(a, {0.1339746f, 1.5f, 0});
    ExpectNear(b, {1.8660254f, 1.5f, 0});
}

TEST(VectorUtils, CheckedCircleInteractRefusesPointsWithoutTangents) {
    // From inside the circle there is no tangent. The unchecked function then answers NaN, the
    // checked one an empty result.
    EXPECT_TRUE(std::isnan(VectorUtils::GetCircleInteract({0, 0}, {0.5f, 0}, 1).first.x));
    EXPECT_FALSE(VectorUtils::TryGetCircleInteract({0, 0}, {0.5f, 0}, 1));
    EXPECT_FALSE(VectorUtils::TryGetCircleInteract({3, 3}, {3, 3}, 1));
    // NaN fails every ordered comparison, so a plain "distance < radius" test would let this point
    // through.
    EXPECT_FALSE(VectorUtils::TryGetCircleInteract({0, 0}, {NAN, 0}, 1));
    const auto checked = VectorUtils::TryGetCircleInteract({0, 0}, {2, 0}, 1);
    ASSERT_TRUE(checked);
    ExpectNear(checked->first, {0.5f, 0.8660254f, 0});
    // On the circle both tangent points are the point itself.
    const auto touching = VectorUtils::TryGetCircleInteract({0, 0}, {1, 0}, 1);
    ASSERT_TRUE(touching);
    ExpectNear(touching->second, {1, 0, 0});
}

} // namespace
} // namespace game
