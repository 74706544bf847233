/*
 * Checks how a bubble table picks at random: bubbles spread over the board, seats for a canary, a
 * neighbour for an ice butterfly and spaced bubbles for a round wind. Boards are written as text
 * rows, and a cell id is row × 11 + column. Where the outcome must be exact, ScriptedRandom
 * replaces the shared random source, which fixes the answer to a draw and lets the test compare
 * the ranges asked for. Picks that depend on the screen need the board set as the current table
 * first.
 */
#include "../BoardFixture.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game::test {
namespace {

using Range = std::pair<int, int>;

/// Scripts the random generator: answers each draw with `pick(min, max)` and records the ranges.
struct ScriptedRandom {
    // Ranges in the order of the draws. The upper bound is exclusive, so an answer of max - 1 is
    // the last valid index.
    std::vector<Range> asked;
    explicit ScriptedRandom(std::function<int(int, int)> pick) {
        // The source keeps a pointer to this object, so the object has to stay at the same address
        // while draws are made.
        FieldRandom::SetSource([this, pick](int min, int max) {
            asked.emplace_back(min, max);
            return pick(min, max);
        });
    }
};

// A null pick becomes -1, so one vector comparison covers both the bubbles found and the places
// left unfilled.
std::vector<int> Ids(const std::vector<BubbleComponent*>& bubbles) {
    std::vector<int> ids;
    for (const BubbleComponent* b : bubbles) {
        ids.push_back(b != nullptr ? b->ID : -1);
    }
    return ids;
}

struct BubbleTableTargetsTest : FieldTest {};

// Ten candidates for three places give strata of width 10 / 3 = 3: ids 0 to 2, 3 to 5 and 6 to 8.
// Id 9 falls outside them here. Answering max - 1 takes the last id of each stratum.
TEST_F(BubbleTableTargetsTest, PicksOnePerStratumOfTheScanOrder) {
    Board board({"R R R R R R R R R R .", " . . . . . . . . . ."});
    ScriptedRandom random([](int, int max) { return max - 1; });
    EXPECT_EQ(Ids(board.table.RandomBubbles(3)), (std::vector<int>{2, 5, 8}));
    EXPECT_EQ(random.asked, (std::vector<Range>{{0, 3}, {3, 6}, {6, 9}}));
}

TEST_F(BubbleTableTargetsTest, FewerCandidatesThanAskedFillInScanOrder) {
    Board board({"R . R . . . . . . . .", " S Rf Q . . . . . . ."});
    // The falling bubble, the quick sand and a bubble whose object is gone are never candidates.
    EXPECT_EQ(Ids(board.table.RandomBubbles(4)), (std::vector<int>{0, 2, 11, -1}));
    board.At(0, 2)->destroyed = true;
    EXPECT_EQ(Ids(board.table.RandomBubbles(4)), (std::vector<int>{0, 11, -1, -1}));
    EXPECT_TRUE(board.table.RandomBubbles(0).empty());
}

// The first filter accepts id 0 alone, which leaves ids 1 and 2 for the fallback draws. Without a
// fallback filter the leftover places stay null, as the last check shows.
TEST_F(BubbleTableTargetsTest, FallbackDrawsFromTheRestUntilOneFits) {
    Board board({"R S S . . . . . . . .", " . . . . . . . . . ."});
    ScriptedRandom random([](int min, int) { return min; });
    const BubbleTable::Filter red = [](const BubbleComponent& b) { return b.ColorType == BubbleColor::RED; };
    const BubbleTable::Filter second = [](const BubbleComponent& b) { return b.ID == 2; };
    // The first stone drawn is rejected and dropped, the second fits; then the rest is empty.
    EXPECT_EQ(Ids(board.table.RandomBubbleImpl(4, red, second)), (std::vector<int>{0, 2, -1, -1}));
    EXPECT_EQ(Ids(board.table.RandomBubbleImpl(3, red)), (std::vector<int>{0, -1, -1}));
}

TEST_F(BubbleTableTargetsTest, OnlyTheRowsOnScreenAreScanned) {
    std::vector<std::string> rows(12, ". . . . . . . . . . .");
    rows[2] = "R . . . . . . . . . .";
    rows[3] = " G . . . . . . . . .";
    rows[11] = " . . . . . . . . . Y";
    Board board(rows);
    // 12 rows, 9 visible: rows 3 to 11.
    EXPECT_EQ(Ids(board.table.RandomBubbles(3)), (std::vector<int>{Id(3, 0), Id(11, 9), -1}));
}

TEST_F(BubbleTableTargetsTest, ColourFirstIsNullWithoutSimpleColours) {
    Board board({"S X . . . . . . . . .", " . . . . . . . . . ."});
    EXPECT_EQ(board.table.RandomColorBubbleFirst(), nullptr);
    board.Put(0, 5, "B");
    EXPECT_EQ(board.table.RandomColorBubbleFirst(), board.At(0, 5));
}

// A successful pick adds the bubble's id to the set passed in, and this is what stops a second
// call from choosing it again.
TEST_F(BubbleTableTargetsTest, PureTargets) {
    struct Case {
        const char* token;
        bool pure;
    };
    const Case cases[] = {
        {"R", true}, {"X", true}, {"Rh", true}, {"S", false}, {"Ri", false}, {"Rs", false}, {"Rhi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        Board board;
        board.Put(0, 0, c.token);
        IntSet targets;
        BubbleComponent* picked = board.table.RandomPureBubble(targets);
        EXPECT_EQ(picked != nullptr, c.pure);
        EXPECT_EQ(targets.Contains(0), c.pure);
        // A bubble already targeted is not picked again.
        EXPECT_EQ(board.table.RandomPureBubble(targets), nullptr);
    }
    Board nest;
    TestBubble* b = nest.Put(0, 0, "R");
    b->Attachment = BubbleAttachment::NEST;
    IntSet targets;
    EXPECT_EQ(nest.table.RandomPureBubble(targets), b);
    b->Decorators = BubbleDecorator::FirePower;
    // The set still holds id 0 from the pick above. Unless it is emptied, the null below would say
    // nothing about the decorator.
    targets.Clear();
    EXPECT_EQ(nest.table.RandomPureBubble(targets), nullptr);
}

TEST_F(BubbleTableTargetsTest, CanarySeatNextToABubbleOnScreen) {
    Board board({"R . . . . . . . . . ."});
    FieldContext::SetCurrentTable(&board.table);
    // The seat below (1,0) is past the last row in the first pass; (0,1) is taken.
    EXPECT_EQ(board.table.GetRandomBubbleIdCanary(), Id(0, 1));
    // With (0,1) promised to another canary the second pass allows the row below.
    board.table.AddRelocateID(Id(0, 1));
    EXPECT_EQ(board.table.GetRandomBubbleIdCanary(), Id(1, 0));
}

// A seat shared by two bubbles counts once: (1,5) touches both (2,5) and (2,6), and (1,6) touches
// both (2,6) and (2,7). That leaves six seats and a single draw from 0 to 6, where counting
// duplicates would make it 8.
TEST_F(BubbleTableTargetsTest, CanaryBubblesAreSkippedInTheFirstPass) {
    Board board({"Rc . . . . . . . . . .", " . . . . . . . . . .", ". . . . . R R R . . ."});
    FieldContext::SetCurrentTable(&board.table);
    ScriptedRandom random([](int min, int) { return min; });
    // First pass, bubbles from the bottom row in ring order, seats inside the table only:
    // (2,5) gives (1,5), (1,4), (2,4); (2,6) gives (1,6); (2,7) gives (2,8), (1,7). The canary
    // bubble's own free neighbours (1,0) and (0,1) are not offered.
    EXPECT_EQ(board.table.GetRandomBubbleIdCanary(), Id(1, 5));
    EXPECT_EQ(random.asked, (std::vector<Range>{{0, 6}}));
}

TEST_F(BubbleTableTargetsTest, CanaryFallsBackToTheFirstEmptyCell) {
    Board board({"Rf . . . . . . . . . .", " . . . . . . . . . ."});
    EXPECT_EQ(board.table.GetRandomBubbleIdCanary(), 1);

    // With all eleven cells taken the table grows by a row. Row 1 is odd and has ten seats, hence
    // the range 0 to 10 and seat 9 for max - 1.
    Board full({"Rf Rf Rf Rf Rf Rf Rf Rf Rf Rf Rf"});
    ScriptedRandom random([](int, int max) { return max - 1; });
    EXPECT_EQ(full.table.GetRandomBubbleIdCanary(), Id(1, 9));
    EXPECT_EQ(full.table.Count(), 2);
    EXPECT_EQ(random.asked, (std::vector<Range>{{0, 10}}));
}

TEST_F(BubbleTableTargetsTest, CanaryOnAnEmptyTableMakesAnAnchoredRow) {
    BubbleTable table;
    const int seat = table.GetRandomBubbleIdCanary();
    EXPECT_GE(seat, 0);
    EXPECT_LE(seat, 9);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.AdhesionFields().size(), 11u);
}

TEST_F(BubbleTableTargetsTest, IceButterflyPicksAPlainNeighbour) {
    Board board({". . . . . . . . . . .", " . . . . Y Rf . . . .", ". . . . B R G . . . .", " . . . . Ri Q . . . ."});
    ScriptedRandom random([](int, int max) { return max - 1; });
    // Ring order BL (3,4) ice, BR (3,5) quick sand, R (2,6), TR (1,5) falling, TL (1,4), L (2,4).
    EXPECT_EQ(board.table.GetRandomBubbleIceButterfly(board.At(2, 5)), board.At(2, 4));
    EXPECT_EQ(random.asked, (std::vector<Range>{{0, 3}}));
    // From (3,4) the plain neighbours are (2,5) and (2,4) in ring order, so the same script picks
    // the second.
    EXPECT_EQ(board.table.GetRandomBubbleIceButterfly(board.At(3, 4)), board.At(2, 4));
    EXPECT_EQ(board.table.GetRandomBubbleIceButterfly(nullptr), nullptr);
    Board lone({"R . . . . . . . . . ."});
    EXPECT_EQ(lone.table.GetRandomBubbleIceButterfly(lone.At(0, 0)), nullptr);
}

TEST_F(BubbleTableTargetsTest, RoundWindPicksNeverTouch) {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        rows.emplace_back(r % 2 == 0 ? "R R R R R R R R R R R" : " R R R R R R R R R R");
    }
    Board board(rows);
    FieldContext::SetCurrentTable(&board.table);
    FieldRandom::Seed(7);
    for (int round = 0; round < 40; ++round) {
        for (const RowData& row : board.table) {
            for (BubbleComponent* b : row) {
                if (b != nullptr) {
                    // Flags outlive a pick and bar bubbles from later ones, so each round starts
                    // by clearing them on the whole board.
                    b->RoundFlag = false;
                }
            }
        }
        BubbleComponent* first = board.table.GetRandomBubbleRoundWind();
        BubbleComponent* second = board.table.GetRandomBubbleRoundWind();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        for (BubbleComponent* b : {first, second}) {
            EXPECT_GE(b->Row(), 2);
            EXPECT_GE(b->Column(), 1);
            EXPECT_LE(b->Column(), CellExtension::LastColumn(b->Row()) - 1);
            EXPECT_TRUE(b->RoundFlag);
            for (int n : BubbleExtension::GetNeighbors(*b)) {
                // Neighbour ids are not limited at the bottom: for a pick in row 8 they include
                // row 9, where the table answers null.
                if (BubbleComponent* neighbour = board.table.GetBubble(n)) {
                    EXPECT_TRUE(neighbour->RoundFlag);
                }
            }
        }
        // Two picks exactly two cells apart would share a marked neighbour. Within one row, a
        // first pick at column 2 therefore allows the next no nearer than column 5.
        const auto two = BubbleExtension::GetTwoTilesNeighbours(first->Row(), first->Column());
        EXPECT_FALSE(two.Contains(second->ID)) << first->ID << " and " << second->ID;
    }
}

TEST_F(BubbleTableTargetsTest, RoundWindAvoidsMeshesAndNeedsAPlay) {
    Board board({". . . . . . . . . . .", " . . . . . . . . . .", ". . . . R . . . . . .", " . . . Rh . . . . . ."});
    EXPECT_EQ(board.table.GetRandomBubbleRoundWind(), nullptr); // nothing is on screen without a play
    FieldContext::SetCurrentTable(&board.table);
    // (2,4) has a mesh neighbour; (3,3) itself is allowed.
    EXPECT_EQ(board.table.GetRandomBubbleRoundWind(), board.At(3, 3));
    // The pick marks its neighbours as well as itself, so neither bubble is left for the next
    // call.
    EXPECT_TRUE(board.At(2, 4)->RoundFlag);
    EXPECT_EQ(board.table.GetRandomBubbleRoundWind(), nullptr);
}

} // namespace
} // namespace game::test
