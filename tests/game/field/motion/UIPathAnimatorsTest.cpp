/*
 * Checks the animations that move an object along a parabola, a Bezier curve or an arc to a board
 * cell. The tests recompute control points, durations and positions on their own and compare them
 * with the object after a known number of fixed frames. Whether an arc waits before starting
 * depends on the state the last loop left in LoopManager, so the fixture resets that before and
 * after its tests.
 */
#include "game/field/motion/UIPathAnimators.h"

#include "../PlayFixture.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/timers/FrameUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game::test {
namespace {

using engine::Vector3;

constexpr double kFrame = 0.125;

float Polygon(const std::vector<Vector3>& points) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += Vector3::Distance(points[i - 1], points[i]);
    }
    return length;
}

struct UIPathAnimatorsTest : PlayTest {
    engine::SceneObject* flyer = nullptr;
    std::vector<float> progress;
    int completed = 0;

    void SetUp() override {
        PlayTest::SetUp();
        flyer = engine::SceneObject::Create("flyer");
        LastLoopMoved(false);
    }
    void TearDown() override {
        LastLoopMoved(false);
        PlayTest::TearDown();
    }
    /// A new loop that finds the previous one moved the board, or not.
    static void LastLoopMoved(bool moved) {
        LoopManager& loops = LoopManager::Instance();
        loops.CancelLoopEvent();
        // The flag is set before StartLoop because the new loop takes it as what the previous one
        // left behind. The cancel after it keeps the loop just started from running on into the
        // test.
        loops.SetLoopMoved(moved);
        loops.StartLoop();
        loops.CancelLoopEvent();
    }
    void Frames(int n) { engine.StepFrames(n, kFrame); }
    std::function<void(float)> Progress() {
        return [this](float v) { progress.push_back(v); };
    }
};

TEST_F(UIPathAnimatorsTest, AParabolaPassesItsApexPointAndLandsExactly) {
    // The empty fourth argument means there is no cancel check.
    UIPathAnimators::DoLocalParabola(flyer, {1, 0, 0}, 0.5f, {}, Progress(), [&] { ++completed; });
    // Two frames are 0.25 s, half of the flight, so the object is midway along x and at its
    // highest point.
    Frames(2);
    EXPECT_FLOAT_EQ(flyer->localPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(flyer->localPosition.y, 2.5f);
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f}));
    Frames(2);
    EXPECT_EQ(flyer->localPosition, (Vector3{1, 0, 0}));
    EXPECT_EQ(progress.back(), 1);
    EXPECT_EQ(completed, 1);
    // Extra frames show that completion fires once and that the animation has removed its frame
    // callback.
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);
}

TEST_F(UIPathAnimatorsTest, ACancelledParabolaStopsWhereItIs) {
    bool cancel = false;
    UIPathAnimators::DoLocalParabola(
        flyer, {1, 0, 0}, 0.5f, [&] { return cancel; }, Progress(), [&] { ++completed; });
    Frames(1);
    const Vector3 where = flyer->localPosition;
    // Cancelling leaves the object where it is: no jump to the end, no further progress value and
    // no completion.
    cancel = true;
    Frames(4);
    EXPECT_EQ(flyer->localPosition, where);
    EXPECT_EQ(progress, (std::vector<float>{0.25f}));
    EXPECT_EQ(completed, 0);
}

TEST_F(UIPathAnimatorsTest, AParabolaOfADestroyedObjectStopsQuietly) {
    UIPathAnimators::DoLocalParabola(flyer, {1, 0, 0}, 0.5f, {}, Progress(), [&] { ++completed; });
    Frames(1);
    // The animation has to notice that its target is gone, stop without calling back and leave no
    // frame callback running.
    engine::Object::Destroy(flyer);
    Frames(6);
    EXPECT_EQ(progress, (std::vector<float>{0.25f}));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(FrameUpdate::RunningCount(), 0);
}

TEST_F(UIPathAnimatorsTest, BezierArcsSwingAwayFromTheTargetFirst) {
    struct Case {
        const char* name;
        Vector3 start, end;
        bool clockwise;
        bool tight;
        Vector3 c1, c2;
        float speed;
    };
    // Control points are offsets from the start, flipped by direction. The first case puts c1 3.3
    // below the start and c2 at 5.16 to the right and 1.77 below; the second starts at y 5 and
    // mirrors both, giving 8.3 and 6.77. The tight path uses smaller offsets, so c2 of the third
    // case is 1 - 2 = -1 across.
    const Case cases[] = {
        {"below, counterclockwise", {0, 0}, {0, 5}, false, false, {0, -3.3f}, {5.16f, -1.77f}, 22},
        {"above, clockwise", {0, 5}, {0, 0}, true, false, {0, 8.3f}, {-5.16f, 6.77f}, 22},
        {"tight, below, clockwise", {1, 0}, {1, 5}, true, true, {0.15f, -0.22f}, {-1, -0.73f}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flyer->SetPosition(c.start);
        float lowest = c.start.y, highest = c.start.y;
        auto track = [&](float) {
            lowest = std::min(lowest, flyer->position().y);
            highest = std::max(highest, flyer->position().y);
        };
        engine::Tweener tween = c.tight ? UIPathAnimators::DoBezierPath2(flyer, c.end, c.clockwise, c.speed, track)
                                        : UIPathAnimators::DoBezierPath(flyer, c.end, c.clockwise, track);
        EXPECT_NEAR(tween.Duration(), Polygon({c.start, c.c1, c.c2, c.end}) / c.speed, 1e-5f);
        // With linear easing the curve parameter is simply elapsed time over duration, so the
        // position after 0.25 s can be computed directly.
        tween.SetEase(engine::Ease::Linear);
        Frames(2);
        const Vector3 expected =
            Animators::GetCubicBezier(c.start, c.c1, c.c2, c.end, std::min(1.0f, 0.25f / tween.Duration()));
        EXPECT_NEAR(flyer->position().x, expected.x, 1e-4f);
        EXPECT_NEAR(flyer->position().y, expected.y, 1e-4f);
        // The slowest case takes about 2.05 s, so these 5 s bring every case to its end.
        Frames(40);
        EXPECT_EQ(flyer->position(), c.end);
        if (c.start.y < c.end.y) {
            EXPECT_LT(lowest, c.start.y);
        } else {
            EXPECT_GT(highest, c.start.y);
        }
    }
}

TEST_F(UIPathAnimatorsTest, AnArcToACellFarBelowKeepsItsControlPointsOnScreen) {
    auto* board = engine::SceneObject::Create("board");
    board->SetPosition({0, -40, 0});
    // Cells are numbered in rows of 11, so 35 is row 3, column 2, matching the GetLocalPosition
    // call below.
    const int cell = 11 * 3 + 2;
    const Vector3 end = board->position() + BubbleComponent::GetLocalPosition(3, 2);
    flyer->SetPosition({3, 4, 0});
    bool done = false;
    engine::Tweener tween = UIPathAnimators::DoArcPath(flyer, board, 99, cell, {}, [&] { done = true; });

    // Start above the end: offsets upwards, c2 to the left of a start right of the end, then clamped.
    const float halfHeight = BubbleScreen::PhysicHeight() / 2;
    const float halfWidth = BubbleScreen::PhysicWidth() / 2;
    const Vector3 c1{3, std::min(4 + 3.3f, halfHeight), 0};
    const Vector3 c2{std::max(3 - 7.16f, -halfWidth), std::min(4 + 1.77f, halfHeight), 0};
    // Unclamped, c1 would be at 4 + 3.3 = 7.3. On a taller screen the clamp would change nothing
    // and the test would no longer exercise it.
    ASSERT_LT(halfHeight, 7.3f) << "the first control point must be one the clamp moves";
    EXPECT_NEAR(tween.Duration(), Polygon({{3, 4, 0}, c1, c2, end}) / 30, 1e-5f);

    Frames(1); // inside the 0.2 s delay
    EXPECT_EQ(flyer->position(), (Vector3{3, 4, 0}));
    Frames(1);
    // Two frames are 0.25 s, of which 0.2 s is the delay, so only 0.05 s of the flight has passed.
    const float t = static_cast<float>((0.25 - 0.2) / tween.Duration());
    const Vector3 expected = Animators::GetCubicBezier({3, 4, 0}, c1, c2, end, t); // linear ease
    EXPECT_NEAR(flyer->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(flyer->position().y, expected.y, 1e-3f);
    Frames(40);
    EXPECT_EQ(flyer->position(), end);
    EXPECT_TRUE(done);
}

TEST_F(UIPathAnimatorsTest, AnArcStartsAtOnceWhenTheLoopMovedTheBoard) {
    LastLoopMoved(true);
    flyer->SetPosition({0, 0, 0});
    UIPathAnimators::DoArcPath(flyer, nullptr, 0, 5, {}, {});
    // One frame of 0.125 s is shorter than the usual 0.2 s delay, so movement here proves the
    // delay was skipped. The null board and the empty callbacks are accepted too.
    Frames(1);
    EXPECT_NE(flyer->position(), (Vector3{0, 0, 0}));
}

} // namespace
} // namespace game::test
