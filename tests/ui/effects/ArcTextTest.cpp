#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextGlyphs.h"
#include "ui/effects/Line2CirArcTransformator.h"
#include "ui/effects/TextProOnAcircleCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace game::ui::test {
namespace {

using engine::Vector2;

constexpr double Near = 0.01;

/// The transformator the arc label makes for text bounds from -half to half.
Line2CirArcTransformator ForWidth(float half, float radius) {
    return Line2CirArcTransformator({-half, 0}, {half, 0}, {0, -radius}, {0, 0});
}

/// The turn, in degrees, the label gives a character mapped to P on a circle of `radius`.
float Turn(Vector2 P, float radius) { return std::atan2(P.y + radius, P.x) * 57.29578f - 90; }

/// Arc length from the top of the circle (0, 0) about (0, -radius).
double ArcFromTop(Vector2 P, float radius) {
    return radius * std::abs(std::atan2(static_cast<double>(P.x), static_cast<double>(P.y) + radius));
}

TEST(ArcTransformTest, TheWorkedExample) {
    const auto T = ForWidth(40, 50);
    ASSERT_TRUE(T.Bendable());
    EXPECT_NEAR(T.B().real(), 35.87, Near);
    EXPECT_NEAR(T.B().imag(), -15.16, Near);
    EXPECT_NEAR(T.B1().real(), -35.87, Near);
    EXPECT_NEAR(T.B1().imag(), -15.16, Near);
    EXPECT_NEAR(T.N().real(), 0, Near);
    EXPECT_NEAR(T.N().imag(), -100, Near);
    EXPECT_NEAR(T.InversionCircleRadius(), 92.11, Near);
    EXPECT_NEAR(T.FactorForP().real(), 0.8967, 1e-4);
    EXPECT_NEAR(T.FactorForP().imag(), 0, 1e-6);
    // The crossed ends: A1 holds the first point.
    EXPECT_EQ(T.A1().real(), -40);
    EXPECT_EQ(T.A().real(), 40);

    const Vector2 left = T.MapLinePoint({-20, 0});
    EXPECT_NEAR(left.x, -20.24, Near);
    EXPECT_NEAR(left.y, -4.28, Near);
    EXPECT_NEAR(Turn(left, 50), 23.87, Near);
    EXPECT_NEAR(Turn(T.MapLinePoint({20, 0}), 50), -23.87, Near);
    const Vector2 end = T.MapLinePoint({-40, 0});
    EXPECT_NEAR(end.x, -35.87, Near);
    EXPECT_NEAR(Turn(end, 50), 45.84, Near);
    EXPECT_EQ(Turn(T.MapLinePoint({0, 0}), 50), 0.0f);

    const double arcs[][2] = {{-30, 30.71}, {-20, 20.83}, {-10, 10.53}};
    for (const auto& arc : arcs) {
        EXPECT_NEAR(ArcFromTop(T.MapLinePoint({static_cast<float>(arc[0]), 0}), 50), arc[1], Near) << arc[0];
    }
    // Lines keep their order across the arc (the label passes the baseline negated).
    EXPECT_NEAR(T.MapLinePoint({0, 10}).y, -9.56, Near);
    EXPECT_NEAR(T.MapLinePoint({0, -10}).y, 11.82, Near);
}

TEST(ArcTransformTest, WideTextsTakeTheMajorArc) {
    const auto T = ForWidth(100, 50);
    ASSERT_TRUE(T.Bendable());
    EXPECT_NEAR(T.B().real(), 45.46, Near);
    EXPECT_NEAR(T.B().imag(), -70.81, Near);
    EXPECT_NEAR(T.B1().real(), -45.46, Near);
    EXPECT_NEAR(T.N().imag(), -100, Near);

    const auto wider = ForWidth(150, 50);
    EXPECT_NEAR(ArcFromTop(wider.MapLinePoint({15, 0}), 50), 95.4, 0.05);
    EXPECT_NEAR(ArcFromTop(wider.MapLinePoint({75, 0}), 50), 143.0, 0.05);
}

TEST(ArcTransformTest, TheEndPointConstructorFindsTheCentre) {
    // The centre lies right of the way from B to B1: below for ends from left to right.
    const Line2CirArcTransformator T({-40, 0}, {40, 0}, {-35.8678f, -15.1647f}, {35.8678f, -15.1647f}, 50, false);
    EXPECT_NEAR(T.O().real(), 0, Near);
    EXPECT_NEAR(T.O().imag(), -50, Near);
    // The first point goes to B1, here on the right: the arc runs the other way.
    const Vector2 P = T.MapLinePoint({-20, 0});
    EXPECT_NEAR(P.x, 20.24, Near);
    EXPECT_NEAR(P.y, -4.28, Near);
}

TEST(ArcTransformTest, SingularCirclesLeaveTheTextStraight) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* what;
        float half;
        float radius;
    };
    for (const Case& c : {Case{"half the circumference", pi * 50 / 2, 50}, Case{"the whole circumference", pi * 50, 50},
                          Case{"radius 0", 40, 0}, Case{"no width", 0, 50}}) {
        const auto T = ForWidth(c.half, c.radius);
        EXPECT_FALSE(T.Bendable()) << c.what;
        const Vector2 p = T.MapLinePoint({3, -4});
        EXPECT_EQ(p.x, 3) << c.what;
        EXPECT_EQ(p.y, -4) << c.what;
    }
}

struct ArcLabelTest : ::testing::Test {
    engine::Engine engine;
    engine::SceneObject* object = engine::SceneObject::Create("Title");
    engine::GlyphLabel* label = nullptr;
    TextProOnAcircleCurve* arc = nullptr;

    void Make(const std::string& text, int fontSize = 20) {
        label = object->AddComponent<engine::GlyphLabel>();
        label->fontSize = fontSize;
        label->SetText(text);
        arc = object->AddComponent<TextProOnAcircleCurve>();
    }
    const std::vector<engine::Vector3>& Vertices() { return label->textInfo().meshInfo[0].vertices; }
};

TEST_F(ArcLabelTest, TheTitleBendsOntoTheArcOnceAndOnlyOnTriggers) {
    Make("ABCDEFGH"); // eight characters of 10: bounds -40..40
    engine.Step();
    ASSERT_EQ(label->layouts(), 1);
    EXPECT_EQ(label->uploads(), 1);
    // The second character is centred at -25 on a baseline of 0; its centre bottom lands on the arc.
    const auto& v = Vertices();
    const auto T = ForWidth(40, 50);
    const Vector2 P = T.MapLinePoint({-25, 0});
    const float phi = Turn(P, 50) * 0.017453292f;
    // Corner 0 of the quad is 5 left of the centre and 5 below the baseline.
    EXPECT_NEAR(v[4].x, -5 * std::cos(phi) + 5 * std::sin(phi) + P.x, 1e-3);
    EXPECT_NEAR(v[4].y, -5 * std::sin(phi) - 5 * std::cos(phi) + P.y, 1e-3);
    EXPECT_LT(v[0].y, v[12].y); // the left end has gone down the circle, below the inner characters

    engine.StepFrames(3);
    EXPECT_EQ(label->layouts(), 1); // a quiet frame moves nothing
    object->localScale = {1.5f, 1.5f, 1};
    engine.StepFrames(2);
    EXPECT_EQ(label->layouts(), 2);
    object->localScale = {1.5f, 1.5f + 1e-7f, 1};
    engine.Step();
    EXPECT_EQ(label->layouts(), 2); // within the tolerance
    label->SetText("ABCD");
    engine.Step();
    EXPECT_EQ(label->layouts(), 3);
}

TEST_F(ArcLabelTest, EmptyAndUprightTitles) {
    Make("");
    engine.Step();
    EXPECT_EQ(label->layouts(), 1);
    EXPECT_EQ(label->uploads(), 0);

    arc->radius = 50;
    arc->isUp = true;
    label->SetText("AB C"); // the space is not moved
    engine.Step();
    const auto& v = Vertices();
    // Upright: x and shape kept, only moved up or down.
    EXPECT_FLOAT_EQ(v[0].x, -20);
    EXPECT_FLOAT_EQ(v[2].x, -10);
    EXPECT_FLOAT_EQ(v[1].y - v[0].y, 20);
    EXPECT_GT(v[0].y, v[4].y); // the ends rise
    EXPECT_FLOAT_EQ(v[8].x, 0);
    EXPECT_FLOAT_EQ(v[8].y, -5); // the space as laid out
}

/// A label laid out as the worked case gives it: one visible quad from x -40 to -30 with corners at
/// y -3 and 10 on baseline 0, in text bounds from -40 to 40.
struct WorkedCaseLabel : engine::GlyphLabel {
    void ForceMeshUpdate(bool, bool) override {
        ++m_layouts;
        havePropertiesChanged = false;
        m_info = {};
        m_info.meshInfo.resize(1);
        m_info.meshInfo[0].vertices = {{-40, -3, 0}, {-40, 10, 0}, {-30, 10, 0}, {-30, -3, 0}};
        engine::TextCharacterInfo c;
        c.isVisible = true;
        m_info.characterInfo = {c};
        m_info.characterCount = 1;
        m_boundsMin = {-40, -3};
        m_boundsMax = {40, 10};
    }
};

TEST(ArcUprightTest, AnUprightQuadKeepsItsShapeAndMovesUp) {
    engine::Engine engine;
    auto* object = engine::SceneObject::Create("Title");
    auto* label = object->AddComponent<WorkedCaseLabel>();
    object->AddComponent<TextProOnAcircleCurve>()->isUp = true;
    engine.Step();
    const auto& v = label->textInfo().meshInfo[0].vertices;
    const float x[] = {-40, -40, -30, -30};
    const float y[] = {-3, 10, 10, -3};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, x[k]);
        EXPECT_NEAR(v[k].y - y[k], 12.88, Near) << k;
    }
}

TEST_F(ArcLabelTest, ANegativeRadiusMirrorsThroughTheOrigin) {
    Make("ABCDEFGH");
    engine.Step();
    const auto up = Vertices();
    arc->radius = -50;
    object->SetActive(false);
    object->SetActive(true);
    engine.Step();
    const auto& down = Vertices();
    for (std::size_t i = 0; i < up.size(); ++i) {
        EXPECT_NEAR(down[i].x, -up[i].x, 1e-3) << i;
        EXPECT_NEAR(down[i].y, -up[i].y, 1e-3) << i;
    }
}

TEST_F(ArcLabelTest, ASingularWidthLeavesTheLaidOutText) {
    // Eight characters of 10 at radius 80/pi: exactly half the circumference.
    Make("ABCDEFGH");
    arc->radius = 80 / std::numbers::pi_v<float>;
    object->SetActive(false);
    object->SetActive(true);
    engine.Step();
    const auto& v = Vertices();
    EXPECT_FLOAT_EQ(v[0].x, -40);
    EXPECT_FLOAT_EQ(v[0].y, -5);
    for (const auto& vertex : v) {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    }
}

} // namespace
} // namespace game::ui::test
