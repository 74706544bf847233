/*
 * Checks the geometry of the aim: where a path bends, where it ends and which cell the bullet
 * would take. Most tests set a field, trace with one angle and compare the points, the reflection
 * count and the target with values worked out from the fixture's walls. A path ends when a bubble
 * or the top holds it, when nothing more is hit, or when the reflection limit is reached. The
 * other tests cover the aim limits, the low-touch rule, the bomb preview and the bounce reported
 * to the daily tasks when a round completes.
 */
#include "AimFixture.h"
#include "game/field/FieldServices.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/Session.h"

#include <cmath>

namespace game::test {
namespace {

// Wide enough for float rounding over several legs, yet far below the 0.025 between kTopY and
// kTopContactY, so the two cannot be confused.
constexpr float kEps = 2e-4f;
// Where the 0.2 × 0.05 box's centre meets the walls of the fixture: the side walls' thick edges
// end at ±3.30, the board's top wall's underside is at 4.1902.
constexpr float kSideX = 3.2f;
// The wall's underside less half the box height: 4.190233 - 0.025. A path that reflects turns
// here, at the box's centre.
constexpr float kTopY = 4.165233f;
// A path that the top holds ends at the height of the contact itself, while its x is still that of
// the box's centre. At 40 degrees the leg from (-3.2, 1.026944) rises 3.138289 to kTopY and so
// moves 2.633337 to the right, giving x = -0.566663.
constexpr float kTopContactY = 4.190233f;

struct AimPathTest : AimScene {
    // Skips the input handlers and with them the reset that InputMove makes, so a test that
    // changes the field relies on SetUpField to clear the target.
    void Aim(float degrees) { shooter->DrawBulletTrack(TouchAt(degrees)); }
};

void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector2>& expected) {
    // A failed ASSERT leaves this helper but not the test, so the caller's remaining checks still
    // run. It also keeps the loop from reading past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(actual[i].x, expected[i].x, kEps);
        EXPECT_NEAR(actual[i].y, expected[i].y, kEps);
        EXPECT_EQ(actual[i].z, 0.0f);
    }
}

TEST_F(AimPathTest, TracesReflectionsAndFindsTheSeat) {
    const float gunY = BubbleShooter::GetShooterY();
    const float far = Quenmark::RaycastMaxLength;
    struct Case {
        const char* name;
        float degrees;
        ShooterMode mode;
        std::vector<Cell> field;
        std::vector<Vector2> points; ///< the whole path, the bullet first
        // Bounces off the top count as well as those off the sides: the reflecting last-column
        // case has one of each and expects 2.
        int reflections;
        // The cell of the last hit, set even when the top does not hold the bullet. For a hit
        // bubble it is that bubble's own cell.
        int seat;
        // The cell where the bullet would come to rest, or -1 when it has none. In the case of the
        // bubble at (2, 5), `seat` is (2, 5) and this is (3, 5).
        int trackSeat;
    };
    // The top holds depending on mode: Bubble needs a neighbour directly beside the cell, Bomb one
    // within two cells, Laser any in the row, and air bubbles do not count. At 65 degrees the
    // first leg rises 3.2 / tan 65 = 1.492184 to the left wall; the second crosses 6.4 and rises
    // twice that, to 1.689887. The case with a bubble at (1, 0) makes sure that the start of the
    // next row is not taken for the right neighbour of the last column.
    const Case cases[] = {
        {"straight up reflects off an empty top",
         0,
         ShooterMode::Bubble,
         {},
         {{0, gunY}, {0, kTopY}, {0, kTopY - far}},
         1,
         Id(0, 5),
         -1},
        {"straight up sticks beside a bubble of the top row",
         0,
         ShooterMode::Bubble,
         {{0, 4}},
         {{0, gunY}, {0, kTopContactY}},
         0,
         Id(0, 5),
         Id(0, 5)},
        {"the right neighbour holds too",
         0,
         ShooterMode::Bubble,
         {{0, 6}},
         {{0, gunY}, {0, kTopContactY}},
         0,
         Id(0, 5),
         Id(0, 5)},
        {"an air bubble beside the top cell holds nothing",
         0,
         ShooterMode::Bubble,
         {{0, 4, BubbleColor::Air}},
         {{0, gunY}, {0, kTopY}, {0, kTopY - far}},
         1,
         Id(0, 5),
         -1},
        {"a bubble further along the row holds nothing",
         0,
         ShooterMode::Bubble,
         {{0, 9}},
         {{0, gunY}, {0, kTopY}, {0, kTopY - far}},
         1,
         Id(0, 5),
         -1},
        {"laser sticks when the row holds any bubble",
         0,
         ShooterMode::Laser,
         {{0, 9}},
         {{0, gunY}, {0, kTopContactY}},
         0,
         Id(0, 5),
         Id(0, 5)},
        {"laser reflects off an empty row even beside air",
         0,
         ShooterMode::Laser,
         {{0, 4, BubbleColor::Air}},
         {{0, gunY}, {0, kTopY}, {0, kTopY - far}},
         1,
         Id(0, 5),
         -1},
        {"bomb sticks with a bubble two cells away",
         0,
         ShooterMode::Bomb,
         {{0, 3}},
         {{0, gunY}, {0, kTopContactY}},
         0,
         Id(0, 5),
         Id(0, 5)},
        {"bomb reflects with nothing within two cells",
         0,
         ShooterMode::Bomb,
         {{0, 2}},
         {{0, gunY}, {0, kTopY}, {0, kTopY - far}},
         1,
         Id(0, 5),
         -1},
        {"one side wall, then the top beside a bubble",
         40,
         ShooterMode::Bubble,
         {{0, 3}},
         {{0, gunY}, {-kSideX, 1.026944f}, {-0.566663f, kTopContactY}},
         1,
         Id(0, 4),
         Id(0, 4)},
        {"two side walls, then the top beside a bubble",
         65,
         ShooterMode::Bubble,
         {{0, 1}},
         {{0, gunY}, {-kSideX, -1.294482f}, {kSideX, 1.689887f}, {-2.108398f, kTopContactY}},
         2,
         Id(0, 2),
         Id(0, 2)},
        {"just clear of the corner the top holds",
         25.4f,
         ShooterMode::Bubble,
         {{0, 1}},
         {{0, gunY}, {-kSideX, 3.952517f}, {-3.098995f, kTopContactY}},
         1,
         Id(0, 0),
         Id(0, 0)},
        {"the last column reflects: nothing lies right of it",
         -25.4f,
         ShooterMode::Bubble,
         {{1, 0}},
         {{0, gunY}, {kSideX, 3.952517f}, {3.098995f, kTopY}, {-9.769059f, -22.934826f}},
         2,
         Id(0, 10),
         -1},
        {"the last column holds beside a bubble on its left",
         -25.4f,
         ShooterMode::Bubble,
         {{0, 9}},
         {{0, gunY}, {kSideX, 3.952517f}, {3.098995f, kTopContactY}},
         1,
         Id(0, 10),
         Id(0, 10)},
        {"a bubble hit from straight below lands in its bottom-right cell",
         0,
         ShooterMode::Bubble,
         {{2, 5}},
         {{0, gunY}, {0, 2.817079f - BubbleColliderRadius - 0.025f}},
         0,
         Id(2, 5),
         Id(3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's bubbles and its target, so each expected seat comes from this
        // trace alone.
        SetUpField(c.field);
        shooter->mode = c.mode;
        Aim(c.degrees);
        ExpectPoints(shooter->Points(), c.points);
        EXPECT_EQ(shooter->ReflexCount(), c.reflections);
        EXPECT_EQ(shooter->Target().seat, c.seat);
        EXPECT_EQ(shooter->Target().trackSeat, c.trackSeat);
    }
}

TEST_F(AimPathTest, AnEmptyTopRowMakesRowOneTheTopRow) {
    // Aimed to meet the top at x = 0.2: cell (0, 5), or (1, 5) beside the bubble in (1, 4).
    SetUpField({{1, 4}});
    // Negative because the aim is to the right. The rise from gun to kTopY is about 6.952, so this
    // is roughly -1.65 degrees.
    const float degrees = -std::atan(0.2f / (kTopY - BubbleShooter::GetShooterY())) * 57.29578f;
    Aim(degrees);
    EXPECT_EQ(shooter->Target().seat, Id(0, 5)); // nothing beside (0, 5): reflect
    EXPECT_EQ(shooter->Target().trackSeat, -1);
    Session::isIgnoreOneLine = true;
    // The field stays as it is, so SetUpField is not there to clear the first trace's target.
    shooter->ResetTarget();
    Aim(degrees);
    // Switched off before the checks, since the flag is global.
    Session::isIgnoreOneLine = false;
    EXPECT_EQ(shooter->Target().seat, Id(1, 5));
    EXPECT_EQ(shooter->Target().trackSeat, Id(1, 5));
}

TEST_F(AimPathTest, AWedgedCornerRunsBackAlongTheLastSegment) {
    // At 25.2° the path meets the left wall 0.15 below the top wall: the re-cast from 0.1 past the
    // contact meets the top within 0.0675, so the bullet is wedged.
    Aim(25.2f);
    const auto& points = shooter->Points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].x, -kSideX, kEps);
    EXPECT_NEAR(points[1].y, 4.013662f, kEps);
    // Comparing unit directions shows that the path runs straight back: their dot product is -1. A
    // mirror reflection would turn the sideways part alone and keep the bullet rising.
    const Vector2 in = (points[1] - points[0]).xy().normalized();
    const Vector2 back = points[2].xy() - points[1].xy();
    EXPECT_NEAR(back.magnitude(), Quenmark::RaycastMaxLength, 1e-3f);
    EXPECT_NEAR(Vector2::Dot(in, back.normalized()), -1.0f, 1e-5f);
    EXPECT_EQ(shooter->ReflexCount(), 1);
    EXPECT_EQ(shooter->Target().trackSeat, -1);
}

TEST_F(AimPathTest, AimsPastTheLimitAreClampedToIt) {
    struct Case {
        const char* name;
        float degrees;
        float expectedAngle;
        float legDegrees; ///< direction of the first leg from the +x axis
    };
    const Case cases[] = {
        {"80 to the left", 80, 70, 160},
        {"80 to the right", -80, -70, 20},
        {"inside the limit", 30, 30, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shooter->DrawBulletTrack(TouchAt(c.degrees));
        ASSERT_FALSE(shooter->dragAngles.empty());
        // Angles pile up over the cases, so the last one belongs to this trace.
        EXPECT_NEAR(shooter->dragAngles.back(), c.expectedAngle, 1e-3f);
        const auto& points = shooter->Points();
        ASSERT_GE(points.size(), 2u);
        const Vector2 leg = (points[1] - points[0]).xy().normalized();
        // The leg is measured from the +x axis, so an aim 70 to the left points at 90 + 70 = 160.
        EXPECT_NEAR(std::atan2(leg.y, leg.x) * 57.29578f, c.legDegrees, 1e-2f);
        // AimAngle runs the other way, 90 minus the aim: 20 for 70 to the left and 160 for 70 to
        // the right. The tolerance is a whole degree.
        EXPECT_NEAR(shooter->AimAngle(), 90 - c.expectedAngle, 1);
    }
}

TEST_F(AimPathTest, TheNarrowedLimitAimsAtTheTopLeftCorner) {
    const Vector3 gun = ShooterPosition();
    // The left border is negative and left counts as positive, hence the sign change. This is the
    // angle from the gun to the upper left corner of the view.
    const float expected = std::atan2(-BubbleScreen::PlaygroundLeft(), BubbleScreen::CameraSize() - gun.y) * 57.29578f;
    EXPECT_NEAR(shooter->GetBoundedAngle(), expected, 1e-3f);
    EXPECT_EQ(shooter->AimLimit(), BubbleShooter::DefaultAimLimit);
    auto* effect = shooterObject->FindChild("Gun")->FindChild("ShooterBoundEffect");
    shooter->SetShooterAngleHalf(2);
    EXPECT_TRUE(shooter->IsHalfShooterAngle());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_NEAR(shooter->AimLimit(), expected, 1e-3f);
    // 80 lies beyond the narrowed limit too, so the recorded angle is the limit itself.
    shooter->DrawBulletTrack(TouchAt(80));
    EXPECT_NEAR(shooter->dragAngles.back(), expected, 1e-3f);
    shooter->SetShooterAngleHalf(0);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(AimPathTest, TheUpLineHoldsAPressThatStartedLowUntilTheFingerRises) {
    // cos(70°) of the distance from the gun to the inner side of a wall column.
    const float upLine = BubbleShooter::GetShooterY() + (BubbleScreen::PlaygroundRight() - 0.33f) * 0.3420201f;
    EXPECT_NEAR(shooter->UpLinePosition, upLine, 1e-4f);
    // Set by hand in place of a press that began low.
    shooter->isMiddle = true;
    // A low touch 60° to the left aims at the up line's height instead, so the angle grows.
    const Vector3 low = ShooterPosition() + Vector3{-1, 0.5f, 0};
    shooter->DrawBulletTrack(low);
    // With the height raised from 0.5 to 1.1287 the angle is about 41.5 degrees; the touch's own
    // position would give 63.4.
    const float atUpLine = std::atan2(1.0f, upLine - ShooterPosition().y) * 57.29578f;
    EXPECT_NEAR(shooter->dragAngles.back(), atUpLine, 1e-3f);
    EXPECT_TRUE(shooter->isMiddle);
    // One touch above the line clears isMiddle for good, so the same low touch afterwards is taken
    // at its real height.
    shooter->DrawBulletTrack({-1, upLine + 1, 0});
    EXPECT_FALSE(shooter->isMiddle);
    shooter->DrawBulletTrack(low);
    EXPECT_NEAR(shooter->dragAngles.back(), std::atan2(1.0f, 0.5f) * 57.29578f, 1e-3f);
}

TEST_F(AimPathTest, BombModeCollectsItsPreviewAfterBubbleAndTopHits) {
    shooter->mode = ShooterMode::Bomb;
    SetUpField({{2, 5}});
    Aim(0); // a bubble
    EXPECT_EQ(shooter->bombCollections, 1);
    SetUpField({});
    Aim(40); // a wall, then the top reflects and the path leaves downwards
    // The count adds up over the test: still 1, because a path without a landing seat collects
    // nothing.
    EXPECT_EQ(shooter->bombCollections, 1);
    SetUpField({{0, 3}});
    Aim(40); // a wall, then the top holds
    EXPECT_EQ(shooter->bombCollections, 2);
}

TEST_F(AimPathTest, ReflectionsAreBoundedAndTheBoundedPathHasNoSeat) {
    // Walls without end and no top: the path would zig-zag for ever.
    for (float x : {-2.0f, 2.0f}) {
        auto* wall = engine::SceneObject::Create("Endless");
        wall->SetTag(BubbleShooter::SideWallTag);
        auto* edge = wall->AddComponent<engine::EdgeCollider2D>();
        // The walls start well below the gun and go up a million units, so the trace cannot leave
        // at either end before the limit stops it.
        edge->SetPoints({{x, -10}, {x, 1e6f}});
    }
    Quenmark::RaycastMaxLength = 100.0f;
    // Only the endless walls on the default layer: move the fixture's walls away.
    for (auto* name : {"Boundaries", "Board"}) {
        for (auto* root : engine.Scenes().ActiveScene()->GetRootGameObjects()) {
            if (root->name() == name) {
                // The board's top wall and the fixed top wall are children of these two roots and
                // go inactive with them.
                root->SetActive(false);
            }
        }
    }
    Aim(60);
    EXPECT_EQ(shooter->ReflexCount(), BubbleShooter::MaxReflections);
    // The bullet, every reflection and the wall contact where the path stops.
    EXPECT_EQ(shooter->Points().size(), static_cast<std::size_t>(BubbleShooter::MaxReflections + 2));
    EXPECT_EQ(shooter->Target().trackSeat, -1);
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

TEST_F(AimPathTest, ARoundWhoseAimBouncedCountsOneBounceForTheDailyTasks) {
    std::vector<std::pair<int, EnumTaskType>> counted;
    // The callback holds a reference to `counted`, which ends with this test, so the shared
    // service must not keep it any longer.
    FieldServices::Get().AddTaskCount = [&counted](int count, EnumTaskType kind) { counted.emplace_back(count, kind); };
    // Straight up to a bubble of the top row, then off a side wall first.
    for (const auto& [degrees, bounced] : {std::pair{0.0f, false}, std::pair{40.0f, true}}) {
        counted.clear();
        // Each angle gets the neighbour that makes the top hold: (0, 4) beside the landing cell
        // (0, 5) for the straight shot, (0, 3) beside (0, 4) for the one off the wall.
        SetUpField({{0, degrees == 0.0f ? 4 : 3}});
        Aim(degrees);
        // Makes sure the trace bounced or not as planned, since otherwise the count below would
        // prove nothing.
        ASSERT_EQ(shooter->ReflexCount() > 0, bounced) << degrees;
        shooter->OnRoundCompleted();
        const std::vector<std::pair<int, EnumTaskType>> want =
            bounced ? std::vector<std::pair<int, EnumTaskType>>{{1, EnumTaskType::Reflex}}
                    : std::vector<std::pair<int, EnumTaskType>>{};
        EXPECT_EQ(counted, want) << degrees;
    }
    FieldServices::Get().AddTaskCount = nullptr;
}

} // namespace
} // namespace game::test
