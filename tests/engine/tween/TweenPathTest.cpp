/*
 * Checks that TweenPath measures its length and finds points by distance or by share of the
 * length, for straight and curved paths and for paths with too few points.
 */
#include "engine/tween/TweenPath.h"

#include <gtest/gtest.h>

using engine::PathType;
using engine::TweenPath;
using engine::Vector3;

TEST(TweenPath, LinearPathIsMeasuredAndWalkedByDistance) {
    TweenPath path({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, PathType::Linear);
    EXPECT_DOUBLE_EQ(path.Length(), 7);
    struct Case {
        double distance;
        Vector3 point;
    };
    // The legs are 3 and 4 long. Distance 5 is 2 past the corner, so it gives (3, 2); -1 and 9 are
    // held to the two ends.
    const Case cases[] = {{-1, {0, 0, 0}}, {1.5, {1.5f, 0, 0}}, {3, {3, 0, 0}}, {5, {3, 2, 0}}, {9, {3, 4, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Vector3 p = path.PointAtDistance(c.distance);
        EXPECT_NEAR(p.x, c.point.x, 1e-5);
        EXPECT_NEAR(p.y, c.point.y, 1e-5);
    }
}

TEST(TweenPath, CatmullRomPassesThroughEveryWaypoint) {
    std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    TweenPath path(points, PathType::CatmullRom, 10);
    EXPECT_GT(path.Length(), 2 * Vector3::Distance(points[0], points[1]) + 2);
    for (const auto& waypoint : points) {
        double closest = 1e9;
        // The progress at which a waypoint is reached is not known beforehand, so the nearest of
        // 1001 samples is taken.
        for (int i = 0; i <= 1000; ++i) {
            closest = std::min<double>(closest, Vector3::Distance(path.PointAtProgress(i / 1000.0), waypoint));
        }
        EXPECT_LT(closest, 0.01);
    }
    EXPECT_EQ(path.PointAtProgress(1), points.back());
}

TEST(TweenPath, StraightCurveHasTheStraightLength) {
    TweenPath path({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, PathType::CatmullRom, 10);
    EXPECT_NEAR(path.Length(), 2 * std::sqrt(2.0), 1e-4);
    // A quarter of the length is half of the first leg.
    Vector3 middle = path.PointAtProgress(0.25);
    EXPECT_NEAR(middle.x, 0.5, 1e-3);
    EXPECT_NEAR(middle.y, 0.5, 1e-3);
}

TEST(TweenPath, DegeneratePathsStayPut) {
    // No points give the zero vector, and a single point is returned for any progress although the
    // length is 0.
    EXPECT_EQ(TweenPath({}, PathType::Linear).PointAtProgress(0.5), (Vector3{}));
    TweenPath single({{2, 3, 0}}, PathType::CatmullRom);
    EXPECT_DOUBLE_EQ(single.Length(), 0);
    EXPECT_EQ(single.PointAtProgress(0.7), (Vector3{2, 3, 0}));
}
