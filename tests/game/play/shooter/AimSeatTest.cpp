/*
 * Checks how a shot picks the free cell beside the bubble it hits, and how targets beside that
 * cell are told. GetNearestCellSeat is called directly with touch points. OnAimSeatChanged is
 * first driven by hand, then through InputMove and InputUp, and its effects are read from aimLog
 * in call order. Cells appear there as ids of row * 11 + column, so (3, 5) is 38.
 */
#include "AimFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <algorithm>

namespace game::test {
namespace {

struct AimSeatTest : AimScene {};

// From straight below, both lower cells are 30 degrees away and the right one 90, which gives the
// order (3, 5), (3, 4), (2, 6). The left cell (2, 4) is empty in the fourth case too, yet the
// answer is -1.
TEST_F(AimSeatTest, NearestSeatFollowsTheTieRuleThenTheSixtyDegreeNeighbours) {
    // The hit bubble is (2, 5), an even row: below it lie (3, 4) and (3, 5), to its right (2, 6).
    struct Case {
        const char* name;
        Vector2 fromCentre; ///< where the bullet touched, relative to the bubble's centre
        std::vector<std::pair<int, int>> taken;
        BubbleColor takenColor;
        int expected;
    };
    const Case cases[] = {
        {"straight below: the tie goes to bottom-right", {0, -0.3f}, {}, BubbleColor::RED, Id(3, 5)},
        {"bottom-right taken: bottom-left is nearer than right", {0, -0.3f}, {{3, 5}}, BubbleColor::RED, Id(3, 4)},
        {"both below taken: right", {0, -0.3f}, {{3, 5}, {3, 4}}, BubbleColor::RED, Id(2, 6)},
        {"all three taken: no seat", {0, -0.3f}, {{3, 5}, {3, 4}, {2, 6}}, BubbleColor::RED, -1},
        {"air counts as free", {0, -0.3f}, {{3, 5}}, BubbleColor::Air, Id(3, 5)},
        {"touched from the lower left", {-0.25f, -0.15f}, {}, BubbleColor::RED, Id(3, 4)},
        {"touched from the right", {0.3f, 0.01f}, {}, BubbleColor::RED, Id(2, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is emptied for each case, otherwise cells taken earlier would change the later
        // answers.
        SetUpField({});
        Put(2, 5, BubbleColor::RED, false);
        for (auto [row, column] : c.taken) {
            Put(row, column, c.takenColor, false);
        }
        const Vector2 centre = (board->position() + BubbleComponent::GetLocalPosition(2, 5)).xy();
        EXPECT_EQ(shooter->GetNearestCellSeat(Id(2, 5), centre, centre + c.fromCentre), c.expected);
    }
}

TEST_F(AimSeatTest, EachTargetHearsOneCancelWhenItStopsBeingNextToTheSeat) {
    PutTarget(3, 4); // left of seat (3, 5)
    PutTarget(2, 6); // top-right of (3, 5), top-left of (3, 6)
    PutTarget(2, 3); // next to neither
    // Seat ids are compared with the previous call: moving from 38 to 39 keeps (2, 6) and drops
    // (3, 4), and the new aim is logged before the cancel.
    shooter->OnAimSeatChanged(Id(3, 5));
    shooter->OnAimSeatChanged(Id(3, 5));
    shooter->OnAimSeatChanged(Id(3, 6));
    shooter->OnAimSeatChanged(-1);
    shooter->OnAimSeatChanged(-1);
    const std::vector<std::string> expected{
        "aim 37 at 38", "aim 28 at 38",                              // a redraw tells them again, and cancels nothing
        "aim 37 at 38", "aim 28 at 38", "aim 28 at 39", "cancel 37", // (3, 4) is no longer next to the seat
        "cancel 28",                                                 // the gesture ended
    };
    EXPECT_EQ(aimLog, expected);
}

TEST_F(AimSeatTest, ATargetThatLeftTheFieldIsNotCalledAgain) {
    PutTarget(3, 4);
    shooter->OnAimSeatChanged(Id(3, 5));
    // The target goes while it is still being aimed at, so a cancel sent from a remembered list
    // would add a second entry.
    table.ClearBubble(Id(3, 4));
    shooter->OnAimSeatChanged(-1);
    EXPECT_EQ(aimLog, std::vector<std::string>{"aim 37 at 38"});
}

TEST_F(AimSeatTest, TheTracedSeatNotifiesItsNeighboursAndTheReleaseCancelsThem) {
    Put(2, 5);
    PutTarget(2, 6);
    shooter->position = TouchAt(0);
    shooter->InputMove();
    ASSERT_EQ(shooter->Target().trackSeat, Id(3, 5));
    EXPECT_EQ(aimLog.back(), "aim 28 at 38");
    // The release both fires the shot and ends the aim, and the count below proves that the two
    // together send a single cancel.
    shooter->InputUp();
    EXPECT_EQ(aimLog.back(), "cancel 28");
    EXPECT_EQ(std::count(aimLog.begin(), aimLog.end(), "cancel 28"), 1);
    ASSERT_EQ(shooter->shots.size(), 1u);
    EXPECT_EQ(shooter->shots[0].size(), 2u);
}

TEST_F(AimSeatTest, SideWallsAreFoundByTagAndTheirAbsenceIsLogged) {
    EXPECT_EQ(shooter->SideWalls().size(), 2u);
    for (auto* root : engine.Scenes().ActiveScene()->GetRootGameObjects()) {
        if (root->name() == "Boundaries") {
            root->SetActive(false);
        }
    }
    engine::Application::SetIdentifier("com.bubble.shooter.test"); // a debug package logs
    Quenmark::Log::Reinitialize();
    engine::ConsoleCapture console;
    auto* other = engine::SceneObject::Create("OtherShooter");
    // The first shooter already has its walls, so a second one is needed to search again once
    // Boundaries is inactive. The console capture must exist before the step that makes it search.
    auto* second = other->AddComponent<TestShooter>();
    engine.Step();
    EXPECT_TRUE(second->SideWalls().empty());
    EXPECT_TRUE(console.Contains("没找到SideWall"));
}

} // namespace
} // namespace game::test
