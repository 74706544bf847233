// The same-colour group census of level cells and the recolouring that moves its count.
#include "game/play/difficulty/ConnectionController.h"

#include "game/field/board/FieldRandom.h"

#include <gtest/gtest.h>

namespace game::play::test {
namespace {

constexpr int R = 1, Y = 2, B = 3;
constexpr int Nest = 16;

/// An empty board of `rows` rows with the given cells (row, column, packed colour word, attachments).
struct Board {
    std::vector<BubbleData> cells;
    explicit Board(int rows) : cells(static_cast<std::size_t>(rows * 11)) {}
    Board& Put(int row, int column, int colors, int attachments = 0) {
        cells[static_cast<std::size_t>(row * 11 + column)] = BubbleData{colors, 0, attachments, 0, 0};
        return *this;
    }
    int Primary(int row, int column) const { return cells[static_cast<std::size_t>(row * 11 + column)].colors & 0xFF; }
};

constexpr int TwoColour(int primary, int second) { return primary | (second << 8); }

struct ConnectionControllerTest : ::testing::Test {
    void SetUp() override {
        // The first of every range: the first group, the first member.
        FieldRandom::SetSource([](int min, int) { return min; });
    }
    void TearDown() override { FieldRandom::SetSource({}); }
};

TEST_F(ConnectionControllerTest, TheCensusCountsGroupsAndTwiceTheSingles) {
    struct Case {
        const char* name;
        Board board;
        int connections;
        int orphans;
    };
    Case cases[] = {
        {"three red and two separate blue singles",
         Board(2).Put(0, 0, R).Put(0, 1, R).Put(0, 2, R).Put(0, 4, B).Put(0, 6, B), 1, 2},
        {"a two-colour cell joins by its primary colour", Board(2).Put(0, 0, R).Put(0, 1, TwoColour(R, B)).Put(0, 2, B),
         1, 1},
        {"a NEST cell is in no group", Board(2).Put(0, 0, R).Put(0, 1, R, Nest).Put(0, 2, R), 0, 2},
        {"special kinds are in no group", Board(2).Put(0, 0, R).Put(0, 1, 9).Put(0, 2, 8), 0, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionController census;
        census.CensusOfLevelData(c.board.cells);
        EXPECT_EQ(census.connections.size(), static_cast<std::size_t>(c.connections));
        EXPECT_EQ(census.orphans.size(), static_cast<std::size_t>(c.orphans));
        EXPECT_EQ(census.Cn(), c.connections + 2 * c.orphans);
    }
    ConnectionController census;
    census.CensusOfLevelData(cases[0].board.cells);
    EXPECT_EQ(census.Cn(), 5);
    EXPECT_EQ(census.ColorTotal(R), 3);
    EXPECT_EQ(census.ColorTotal(B), 2);
    ASSERT_NE(census.FindConnectionByID(1), nullptr);
    EXPECT_EQ(census.FindConnectionByID(1)->GetBubbles(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(census.FindConnectionByID(3), nullptr);
}

TEST_F(ConnectionControllerTest, ASingleMergesIntoTheNeighbourGroupWithFewestVotes) {
    // The yellow single at (0, 5) has two red neighbours (each in a group) and one blue one.
    Board board(3);
    board.Put(0, 3, R).Put(0, 4, R).Put(0, 5, Y).Put(0, 6, R).Put(0, 7, R).Put(1, 5, B).Put(1, 6, B);
    ConnectionController census;
    census.CensusOfLevelData(board.cells);
    ASSERT_EQ(census.Cn(), 3 + 2);

    const auto changes = census.ChangeConnection(board.cells, -1);
    EXPECT_EQ(changes, (std::vector<ConnectionController::Change>{{5, B}}));
    EXPECT_EQ(board.Primary(0, 5), B);
    EXPECT_TRUE(census.orphans.empty());
    ASSERT_NE(census.FindConnectionByID(11 + 5), nullptr);
    EXPECT_TRUE(census.FindConnectionByID(11 + 5)->Contains(5)) << "the single joined the blue group";
}

TEST_F(ConnectionControllerTest, NothingMergesWhenNoPickCanAndTheCallEnds) {
    // The red single carries red as its second colour too; the blue group's only other colour
    // (that single's red) has too few cells to take it in.
    Board board(3);
    board.Put(0, 5, TwoColour(R, R)).Put(1, 5, B).Put(1, 6, B);
    ConnectionController census;
    census.CensusOfLevelData(board.cells);
    const std::vector<BubbleData> before = board.cells;

    EXPECT_TRUE(census.ChangeConnection(board.cells, -3).empty());
    EXPECT_EQ(board.cells, before);
    EXPECT_EQ(census.Cn(), 3);
}

TEST_F(ConnectionControllerTest, AOneColourBoardDoesNotSplit) {
    Board board(2);
    for (int column = 0; column < 11; ++column) {
        board.Put(0, column, R);
    }
    ConnectionController census;
    census.CensusOfLevelData(board.cells);
    EXPECT_TRUE(census.ChangeConnection(board.cells, 3).empty());
    EXPECT_TRUE(census.ChangeConnection(board.cells, 0).empty());
}

TEST_F(ConnectionControllerTest, ASingleCellSplitMovesTheCountByTheLocalCensusLessOne) {
    Board board(2);
    board.Put(0, 0, R).Put(0, 1, R).Put(0, 2, R).Put(0, 3, R).Put(0, 5, B).Put(0, 6, B);
    ConnectionController census;
    census.CensusOfLevelData(board.cells);
    ASSERT_EQ(census.Cn(), 2);

    const auto changes = census.ChangeConnection(board.cells, 2);
    // The largest group's first member takes the other colour: a blue single and a red group of three.
    EXPECT_EQ(changes, (std::vector<ConnectionController::Change>{{0, B}}));
    EXPECT_EQ(board.Primary(0, 0), B);
    EXPECT_EQ(census.Cn(), 2 + 3 - 1);
}

TEST_F(ConnectionControllerTest, AMultiCellSplitWalksInsideTheGroup) {
    // Two groups: a red line of five and a blue pair; vector 1 skips the single-cell pass.
    Board board(2);
    for (int column = 0; column < 5; ++column) {
        board.Put(0, column, R);
    }
    board.Put(0, 8, B).Put(0, 9, B);
    FieldRandom::SetSource([](int min, int maxExclusive) { return maxExclusive > min + 2 ? min + 2 : min; });
    ConnectionController census;
    census.CensusOfLevelData(board.cells);
    const auto changes = census.ChangeConnection(board.cells, 1);
    ASSERT_FALSE(changes.empty());
    for (const auto& [cell, colour] : changes) {
        EXPECT_EQ(colour, B);
        EXPECT_LT(cell, 5) << "only the red group's cells change";
    }
}

} // namespace
} // namespace game::play::test
