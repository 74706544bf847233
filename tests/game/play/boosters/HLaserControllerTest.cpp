/*
 * Tests the horizontal laser in three parts: OnSkill, which collects the hit row and the touching
 * cells above and below; DoSkill, which plays the explosion and bursts what was collected; and
 * Shoot, which flies the loop along a path and calls back on arrival. Tests of a whole shot take a
 * signal from Fire and check that the laser completes it. Time passes only through Run, so a check
 * made before it sees what the call did at once.
 */
#include "game/play/boosters/HLaserController.h"

#include "BoosterFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace game::play::test {
namespace {

using Calls = std::vector<std::string>;

// Rows alternate between 11 and 10 bubbles, the odd ones shifted by half a cell, so an inner cell
// touches two cells in each neighbouring row.
const std::vector<std::string> FiveRows{
    "R R R R R R R R R R R", "R R R R R R R R R R",   "R R R R R R R R R R R",
    "R R R R R R R R R R",   "R R R R R R R R R R R",
};

TEST_F(BoosterTest, TheLaserTakesTheHitRowAndTheCellsAboveAndBelowTheHit) {
    Play(FiveRows);
    struct Case {
        int row;
        int column;
        int taken;
    };
    // The count is the length of the hit row plus the touching cells: 11 + 2 + 2 = 15 for (2, 5).
    // In column 0 of an even row the left one of each pair does not exist, which leaves 11 + 1 + 1
    // = 13.
    const Case cases[] = {
        {2, 5, 15}, // an even row of 11, two above and two below
        {3, 5, 14}, // an odd row of 10, two above and two below
        {2, 0, 13}, // column 0 of an even row: one above, one below
        {0, 5, 13}, // the ceiling row: nothing above
        {4, 5, 13}, // the bottom row: nothing below
        {7, 5, 0},  // a row the field lacks is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.row) + "," + std::to_string(c.column));
        auto result = Algorithm::RoundResult::Retrieve();
        HLaserController::OnSkill(*session, *result, CellExtension::RowId(c.row, c.column));
        // Even the row the field lacks adds its ring, an empty one; only a hit without a cell adds
        // none.
        EXPECT_EQ(result->RingCount(), 1);
        EXPECT_EQ(result->GetEliminateCount(), c.taken);
        Algorithm::RoundResult::Recycle(std::move(result));
    }
}

TEST_F(BoosterTest, TheLaserLeavesBubblesThatNeverBurstAndTakesNothingWithoutACell) {
    Play({"R R R R R R R R R R R"});
    Place(0, 3, BubbleColor::QUICK_SAND); // over the red: the cell now holds quicksand
    auto result = Algorithm::RoundResult::Retrieve();
    HLaserController::OnSkill(*session, *result, CellExtension::RowId(0, 5));
    // Row 0 has 11 cells and one is quicksand, which leaves 10; there are no rows above or below
    // to add to it.
    EXPECT_EQ(result->GetEliminateCount(), 10);
    EXPECT_EQ(calls, (Calls{"remove", "seat 5", "miss 10", "no remove"}));
    // Both the result and the record are emptied, so the next call is judged alone.
    result->Reset();
    calls.clear();
    HLaserController::OnSkill(*session, *result, -1);
    EXPECT_EQ(result->RingCount(), 0) << "not even a ring";
    EXPECT_TRUE(calls.empty());
    Algorithm::RoundResult::Recycle(std::move(result));
}

TEST_F(BoosterTest, ALaserWithoutAHitCellStillExplodesAndReleasesTheShot) {
    Play(FiveRows);
    auto* laser = Make<HLaserController>();
    const AsyncSemaphorePtr signal = Fire();
    laser->DoSkill(session, -1, signal);
    EXPECT_EQ(calls, (Calls{"se_st_lighting"}));
    EXPECT_TRUE(laser->_entryBoom->activeSelf());
    EXPECT_EQ(Haptics(), (std::vector<int>{2}));
    // Just past the short hand-over, which takes place even though there is nothing to burst.
    Run(0.06f);
    EXPECT_TRUE(signal->IsCompleted());
    Run(1.0f);
    EXPECT_FALSE(laser->_entryBoom->activeSelf());
    EXPECT_EQ(session->DataSet().GetBubble(2, 5) != nullptr, true) << "nothing burst";
}

TEST_F(BoosterTest, ALaserShotBurstsItsRow) {
    Play(FiveRows);
    auto* laser = Make<HLaserController>();
    const AsyncSemaphorePtr signal = Fire();
    laser->DoSkill(session, CellExtension::RowId(4, 5), signal);
    Run(1.0f);
    EXPECT_TRUE(signal->IsCompleted());
    for (int column = 0; column < 11; ++column) {
        EXPECT_FALSE(Holds(4, column)) << column;
    }
    // Columns 4 and 5 of row 3 are the two cells touching (4, 5) from above; column 3 does not
    // touch it and stays.
    EXPECT_FALSE(Holds(3, 4));
    EXPECT_FALSE(Holds(3, 5));
    EXPECT_TRUE(Holds(3, 3));
}

TEST_F(BoosterTest, TheLaserFlightPutsItsExplosionAndCircleOnThePathsEnd) {
    Play(FiveRows);
    auto* laser = Make<HLaserController>();
    const AsyncSemaphorePtr signal = Fire();
    bool arrived = false;
    laser->Shoot({{0, -4, 0}, {0, 0, 0}, {1, 2, 0}}, 10, [&] { arrived = true; });
    // Checked before any time passes: the explosion and its circle are put on the last point as
    // the flight starts, not when it arrives.
    EXPECT_EQ(laser->_entryBoom->position(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(laser->_entryBoomCircle->position(), (engine::Vector3{1, 2, 0}));
    EXPECT_TRUE(laser->_trailObject1->activeSelf());
    EXPECT_TRUE(laser->_trailObject2->activeSelf());
    // The path measures 4 + 2.24 units, about 0.62 s at this speed, so 0.3 s is too early and 0.7
    // s in total is enough.
    Run(0.3f);
    EXPECT_FALSE(arrived) << "6.2 units at 10 per second";
    Run(0.4f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(laser->_entryLoop->activeSelf()) << "hidden on arrival";
    // Shoot is not given the signal, so the test completes it itself.
    signal->Notify();
}

TEST_F(BoosterTest, WithoutARunningLoopTheFlightEndsAtOnce) {
    Play(FiveRows);
    auto* laser = Make<HLaserController>();
    bool arrived = false;
    laser->Shoot({{0, -4, 0}, {0, 0, 0}}, 10, [&] { arrived = true; });
    // No Run comes before this, so the callback was called inside Shoot.
    EXPECT_TRUE(arrived);
    // Cleared so that only the second flight's callback can set it again.
    arrived = false;
    const AsyncSemaphorePtr signal = Fire();
    laser->Shoot({{0, -4, 0}}, 10, [&] { arrived = true; });
    EXPECT_TRUE(arrived) << "a single point does not fly";
    signal->Notify();
}

} // namespace
} // namespace game::play::test
