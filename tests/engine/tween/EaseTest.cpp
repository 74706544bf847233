/*
 * Checks Easing::Evaluate in three ways: the end points of the curves, known values between them,
 * and how far the back and elastic curves leave the range 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Ease;
namespace Easing = engine::Easing;

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    // Walks the enum by number, so a curve is covered only while its value lies between Unset and
    // InOutBounce. One added after InOutBounce needs a new upper bound here.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0), 0, 1e-3);
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1), 1, 1e-3);
    }
}

TEST(Easing, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad is sampled in both halves: 2 * 0.25 * 0.25 = 0.125 and its mirror 1 - 0.125 =
    // 0.875. The two bounces mirror each other as well: 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.86603f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4);
    }
}

TEST(Easing, BackAndElasticOvershoot) {
    float outBackPeak = 0;
    float inBackLow = 0;
    float outElasticPeak = 0;
    // Samples 101 points and keeps the extremes, since the peak's position is not needed.
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        outBackPeak = std::max(outBackPeak, Easing::Evaluate(Ease::OutBack, t));
        inBackLow = std::min(inBackLow, Easing::Evaluate(Ease::InBack, t));
        outElasticPeak = std::max(outElasticPeak, Easing::Evaluate(Ease::OutElastic, t));
    }
    EXPECT_NEAR(outBackPeak, 1.1f, 0.01f);
    EXPECT_NEAR(inBackLow, -0.1f, 0.01f);
    EXPECT_GT(outElasticPeak, 1.3f);
    EXPECT_LT(Easing::Evaluate(Ease::OutBack, 0.5f, 0), Easing::Evaluate(Ease::OutBack, 0.5f))
        << "a smaller overshoot bends less";
}
