/*
 * Tests the bomb at two levels: the static OnSkill, which gathers the cells to burst into a round
 * result, and DoSkill, which plays a whole shot with sound, haptics, explosion and the release of
 * the shot's signal. The fixture records the services called in `calls`, so their order is checked
 * as well as their arguments. Run advances game time past the hand-over and the explosion.
 */
#include "game/play/boosters/BombController.h"

#include "BoosterFixture.h"

#include <string>
#include <vector>

namespace game::play::test {
namespace {

using Calls = std::vector<std::string>;

// Even rows hold 11 bubbles and odd rows 10, shifted by half a cell, so how many neighbours an
// edge cell has depends on its row.
const std::vector<std::string> FiveRows{
    "R R R R R R R R R R R", "R R R R R R R R R R",   "R R R R R R R R R R R",
    "R R R R R R R R R R",   "R R R R R R R R R R R",
};

TEST_F(BoosterTest, TheBombAreaTakesTheCellsWithinTwoStepsThatExist) {
    Play(FiveRows);
    struct Case {
        int row;
        int column;
        int taken;
    };
    // For (0, 0) the count is 3 in row 0, 2 in row 1 and 2 in row 2, which makes 7. For (3, 9) it
    // is 3 in its own row, 3 in each of rows 2 and 4, and 2 in row 1, which makes 11.
    const Case cases[] = {
        {2, 5, 19},  // open field: the cell, its ring of 6 and the ring of 12 beyond
        {0, 5, 12},  // the ceiling row: nothing above it
        {0, 0, 7},   // the top left corner
        {2, 10, 11}, // the last column of an even row
        {3, 9, 11},  // the last column of an odd row
        {4, 5, 12},  // the bottom row: nothing below it
    };
    // The cases overlap but share one field, which works because OnSkill fills the result and
    // leaves the bubbles in place.
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.row) + "," + std::to_string(c.column));
        auto result = Algorithm::RoundResult::Retrieve();
        BombController::OnSkill(*session, *result, CellExtension::RowId(c.row, c.column));
        EXPECT_EQ(result->RingCount(), 1);
        EXPECT_EQ(result->GetEliminateCount(), c.taken);
        Algorithm::RoundResult::Recycle(std::move(result));
    }
}

TEST_F(BoosterTest, TheBombLeavesBubblesThatNeverBurst) {
    Play({"R R R R R R R R R R R"});
    Place(1, 4, BubbleColor::QUICK_SAND);
    Place(1, 5, BubbleColor::DRAGON_BOSS);
    Place(2, 5, BubbleColor::DRAGON_EGG);
    auto result = Algorithm::RoundResult::Retrieve();
    // All three placed bubbles lie within two steps of (2, 4), as do the reds at columns 3, 4 and
    // 5 of row 0.
    BombController::OnSkill(*session, *result, CellExtension::RowId(2, 4));
    EXPECT_EQ(result->GetEliminateCount(), 3) << "only the reds of row 0 may burst";
    Algorithm::RoundResult::Recycle(std::move(result));
}

TEST_F(BoosterTest, ABombAmongOnlyQuickSandIsAShotWithoutAMatch) {
    // Two rows up from (3, 5) only quicksand, held by the row above, which the bomb does not reach.
    Play({"Y Y Y Y Y Y Y Y Y Y Y"});
    for (int column : {4, 5, 6}) {
        Place(1, column, BubbleColor::QUICK_SAND);
    }
    auto* bomb = Make<BombController>();
    const AsyncSemaphorePtr signal = Fire();
    bomb->DoSkill(session, CellExtension::RowId(3, 5), signal);
    // Ids count 11 per row, odd rows included, so (3, 5) is 3 * 11 + 5 = 38.
    EXPECT_EQ(calls, (Calls{"seat 38", "remove", "se_st_bomb_explode", "no remove", "miss 0"}));
    EXPECT_FALSE(signal->IsCompleted()) << "the hand-over waits 0.05 s";
    Run(0.06f);
    EXPECT_TRUE(signal->IsCompleted());
    Run(1.0f);
    for (int column : {4, 5, 6}) {
        EXPECT_TRUE(Holds(1, column)) << column;
    }
}

TEST_F(BoosterTest, ABombBurstsItsAreaAndExplodesForAWhile) {
    Play(FiveRows);
    auto* bomb = Make<BombController>();
    engine::SceneObject* boom = bomb->_entryBoom.Get();
    ASSERT_NE(boom, nullptr);
    const AsyncSemaphorePtr signal = Fire();
    bomb->DoSkill(session, CellExtension::RowId(4, 5), signal);
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_TRUE(bomb->_boomParticleSystem->isPlaying());
    EXPECT_EQ(Haptics(), (std::vector<int>{2})); // heavy
    Run(0.06f);
    EXPECT_TRUE(signal->IsCompleted());
    Run(1.0f);
    EXPECT_FALSE(boom->activeSelf()) << "the explosion hides itself after 0.8 s";
    for (auto [row, column] : std::vector<std::pair<int, int>>{{4, 5}, {3, 4}, {3, 5}, {2, 4}, {2, 5}, {2, 6}}) {
        EXPECT_FALSE(Holds(row, column)) << row << "," << column;
    }
    // Three steps from the hit, so outside the area, and still held from above through row 3.
    EXPECT_TRUE(Holds(4, 2));
}

TEST_F(BoosterTest, ABombWithoutASeatExplodesAndReleasesTheShot) {
    Play(FiveRows);
    auto* bomb = Make<BombController>();
    const AsyncSemaphorePtr signal = Fire();
    bomb->DoSkill(session, -1, signal);
    // Completed inside DoSkill, without the 0.05 s wait of a shot that has a seat; no seat or miss
    // count is reported either.
    EXPECT_TRUE(signal->IsCompleted()) << "nothing to hand over";
    EXPECT_EQ(calls, (Calls{"se_st_bomb_explode"}));
    EXPECT_TRUE(bomb->_entryBoom->activeSelf());
}

} // namespace
} // namespace game::play::test
