/*
 * Checks the table that stores bubbles by cell id, together with the helpers for ids, states and
 * elements. Adding a bubble puts it in its cell, grows the table when needed and may file the id
 * in a set of anchors or of meshes; clearing, moving or wiping has to keep cells and sets in step.
 * The later tests cover the colours of the level and the window of visible rows. That window also
 * depends on shared state, namely the screen set-up, the session flag and the current table, so it
 * has to be set before a query.
 */
#include "game/field/board/BubbleTable.h"

#include "../BoardFixture.h"
#include "engine/core/Console.h"
#include "game/field/bubbles/BubbleElementExtension.h"
#include "game/field/bubbles/BubbleState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace game::test {
namespace {

struct BubbleTableTest : FieldTest {
    Board board;
};

// Each row takes eleven ids even though odd rows have ten seats: 25 is 2 × 11 + 3, and 21 is row
// 1, column 10, an id without a seat. Both bounds of InRange count as inside.
TEST(CellExtension, IdArithmetic) {
    EXPECT_EQ(CellExtension::Row(25), 2);
    EXPECT_EQ(CellExtension::Column(25), 3);
    EXPECT_EQ(CellExtension::RowId(2, 3), 25);
    EXPECT_EQ(CellExtension::ColumnId(3, 2), 25);
    EXPECT_EQ(CellExtension::Row(21), 1);
    EXPECT_EQ(CellExtension::Column(21), 10);
    EXPECT_FALSE(CellExtension::IsSeat(21)); // column 10 of an odd row never holds a bubble
    EXPECT_TRUE(CellExtension::IsSeat(32));
    EXPECT_FALSE(CellExtension::IsSeat(-1));
    EXPECT_TRUE(CellExtension::InRange(3, 3, 3));
    EXPECT_FALSE(CellExtension::InRange(4, 0, 3));
}

TEST(BubbleStateExtension, ActiveAndAlive) {
    EXPECT_TRUE(BubbleStateExtension::Active(BubbleState::HANG));
    EXPECT_FALSE(BubbleStateExtension::Active(BubbleState::FALLING));
    EXPECT_TRUE(BubbleStateExtension::Alive(BubbleState::PREPARED_BOOM));
    EXPECT_FALSE(BubbleStateExtension::Alive(BubbleState::BOOM));
    EXPECT_FALSE(BubbleStateExtension::Alive(BubbleState::DESTROYED));
}

TEST(BubbleElementExtension, IndexOfTheThreeElements) {
    EXPECT_EQ(BubbleElementExtension::Index(BubbleElement::MISSILE_TARGET), 0);
    EXPECT_EQ(BubbleElementExtension::Index(BubbleElement::VINE_GROW_BOTTOM), 1);
    EXPECT_EQ(BubbleElementExtension::Index(BubbleElement::ADD_SUBTRACT_STATE), 2);
    EXPECT_THROW(BubbleElementExtension::Index(BubbleElementExtension::ToElement(4)), std::out_of_range);
}

TEST_F(BubbleTableTest, OutOfRangeCellsAnswerNothing) {
    board.Load({"R . . . . . . . . . .", " . . . . . . . . . .", ". . . . . . . . . . R"});
    EXPECT_EQ(board.table.GetBubble(-1), nullptr);
    EXPECT_EQ(board.table.GetBubble(0, 11), nullptr);
    EXPECT_EQ(board.table.GetBubble(-1, 0), nullptr);
    EXPECT_EQ(board.table.GetBubble(Id(3, 0)), nullptr);
    EXPECT_NE(board.table.GetBubble(Id(2, 10)), nullptr);
    EXPECT_FALSE(board.table.HasBubble(Id(9, 0)));
    EXPECT_FALSE(board.table.HasBubble(-5));
    EXPECT_FALSE(board.table.RowContains(3, 1));
    EXPECT_TRUE(board.table.RowContains(2, 1));
    EXPECT_FALSE(board.table.RowContains(1, 1));
    board.table.ClearBubble(-1);
    // Clearing a cell past the last row does not grow the table, whereas AddBubble and
    // FillEmptyBubble do.
    board.table.ClearBubble(Id(30, 0));
    EXPECT_EQ(board.table.Count(), 3);
    EXPECT_NE(board.table.GetBubble(0), nullptr);
}

// GetBubble returns whatever the cell holds, even after the object is gone, while HasBubble and
// LiveBubble also look at the object's state. A non-null GetBubble is therefore no proof of a
// usable bubble.
TEST_F(BubbleTableTest, GoneBubbleIsNoBubble) {
    board.Load({"R . . . . . . . . . ."});
    board.At(0, 0)->destroyed = true;
    EXPECT_NE(board.table.GetBubble(0), nullptr);
    EXPECT_FALSE(board.table.HasBubble(0));
    EXPECT_EQ(board.table.LiveBubble(0), nullptr);
}

// Cell 77 is row 7, so rows 3 to 6 come into being as empty ones. Count of a row is its number of
// cells, not of bubbles: row 0 holds one bubble and answers 11. Index 11 lies past the last cell
// and reads as null.
TEST_F(BubbleTableTest, AddingBelowTheLastRowAppendsEmptyRows) {
    board.Load({"R . . . . . . . . . .", " . . . . . . . . . .", ". . . . . . . . . . ."});
    board.Put(7, 0, "G");
    EXPECT_EQ(board.table.Count(), 8);
    for (int row = 3; row < 7; ++row) {
        EXPECT_TRUE(board.table[row].EmptyRow());
    }
    EXPECT_EQ(board.table.GetBubble(77), board.At(7, 0));
    EXPECT_EQ(board.table[0].Count, 11);
    EXPECT_EQ(board.table[1][11], nullptr);
}

TEST_F(BubbleTableTest, AddingReplacesWhatTheCellHeld) {
    TestBubble* first = board.Put(2, 3, "R");
    TestBubble* second = board.Put(2, 3, "G");
    EXPECT_NE(first, second);
    EXPECT_EQ(board.table.GetBubble(2, 3), second);
}

// An anchor comes from row 0, from row 1 while the first row is ignored, or from the adhesion
// flag. Being an anchor takes precedence over being a mesh, so Rh lands only in the anchor set in
// row 0 but in the mesh set in row 1 without the flag.
TEST_F(BubbleTableTest, FilingRules) {
    struct Case {
        const char* name;
        int row;
        const char* token;
        bool ignoreOneLine;
        bool anchor;
        bool mesh;
    };
    const Case cases[] = {
        {"RowZeroAnchorsEvenWithAMesh", 0, "Rh", false, true, false},
        {"RowOneWithoutTheFlagIsPlain", 1, "R", false, false, false},
        {"RowOneAnchorsWhileRowZeroIsIgnored", 1, "R", true, true, false},
        {"RowOneMeshWithoutTheIgnoredRow", 1, "Rh", false, false, true},
        {"AdhesionFlagAnchorsAnyRow", 5, "Ra", false, true, false},
        {"VineIsAMeshCell", 4, "Rv", false, false, true},
        {"RowTwoIgnoresTheIgnoredRowFlag", 2, "R", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board local;
        Session::isIgnoreOneLine = c.ignoreOneLine;
        const TestBubble* b = local.Put(c.row, 0, c.token);
        EXPECT_EQ(local.table.AdhesionSet().Contains(b->ID), c.anchor);
        EXPECT_EQ(local.table.MeshSet().Contains(b->ID), c.mesh);
        EXPECT_EQ(local.table.HasMeshes(), c.mesh);
        // Clearing takes the id out of both sets and empties the cell. The bubble object itself
        // lives on, as its ID is read afterwards.
        local.table.ClearBubble(b->ID);
        EXPECT_FALSE(local.table.AdhesionSet().Contains(b->ID));
        EXPECT_FALSE(local.table.MeshSet().Contains(b->ID));
        EXPECT_EQ(local.table.GetBubble(b->ID), nullptr);
    }
}

// Five bad ids and one null pointer make the six logged errors. Id(1, 10) is 21, which belongs to
// row 1 by arithmetic, but odd rows end at column 9. A refused bubble adds no rows to the table.
TEST_F(BubbleTableTest, CellIdsThatAreNoSeatAreRefused) {
    engine::ConsoleCapture console;
    TestBubble bubble;
    for (int id : {-1, -11, Id(1, 10), Id(3, 10), Id(BubbleTable::MaxRows, 0)}) {
        SCOPED_TRACE(id);
        bubble.ID = id;
        EXPECT_FALSE(board.table.AddBubble(&bubble));
    }
    EXPECT_FALSE(board.table.AddBubble(nullptr));
    EXPECT_EQ(board.table.Count(), 0);
    EXPECT_TRUE(board.table.AdhesionFields().empty());
    EXPECT_EQ(console.Count(engine::LogType::Error), 6u);
    board.table.FillEmptyBubble(-3);
    board.table.FillEmptyBubble(Id(BubbleTable::MaxRows, 0));
    EXPECT_EQ(board.table.Count(), 0);
}

// Emptying cell 0 also drops its anchor entry. Cell (4,2) does not exist yet, so the table grows
// from one row to five.
TEST_F(BubbleTableTest, FillEmptyBubbleGrowsTheTableAndForgetsTheCell) {
    board.Load({"R . . . . . . . . . ."});
    board.table.FillEmptyBubble(0);
    EXPECT_EQ(board.table.GetBubble(0), nullptr);
    EXPECT_FALSE(board.table.AdhesionSet().Contains(0));
    board.table.FillEmptyBubble(Id(4, 2));
    EXPECT_EQ(board.table.Count(), 5);
}

TEST_F(BubbleTableTest, LocateBubbleMovesAndRefilesTheBubble) {
    DebugPackage debug;
    engine::ConsoleCapture console;
    board.Load({". R . . . . . . . . .", " . . . . . . . . . .", ". . . . . . . . . . .", " Y . . . . . . . . ."});
    TestBubble* red = board.At(0, 1);
    board.table.LocateBubble(red, Id(2, 5));
    EXPECT_EQ(red->ID, Id(2, 5));
    EXPECT_EQ(board.table.GetBubble(2, 5), red);
    EXPECT_EQ(board.table.GetBubble(0, 1), nullptr);
    EXPECT_FALSE(board.table.AdhesionSet().Contains(Id(0, 1)));
    EXPECT_FALSE(console.Contains("is not empty"));

    // A move into a taken cell is logged but still carried out: the red bubble replaces the yellow
    // one at 3 × 11 = 33.
    board.table.LocateBubble(red, Id(3, 0));
    EXPECT_TRUE(console.Contains("Canary::id 33 is not empty."));
    EXPECT_EQ(board.table.GetBubble(3, 0), red);
}

// Only empty rows at the bottom go. Row 5 is removed, while row 3 stays because row 4 is occupied;
// taking it out would change the ids of the cells beneath it.
TEST_F(BubbleTableTest, DeleteEmptyRowsStopsAtTheFirstOccupiedRowFromTheBottom) {
    board.Load({"R . . . . . . . . . .", " R . . . . . . . . .", ". . R . . . . . . . .", " . . . . . . . . . .",
                ". . . . R . . . . . .", " . . . . . . . . . ."});
    board.table.DeleteEmptyRows();
    EXPECT_EQ(board.table.Count(), 5);
    EXPECT_TRUE(board.table[3].EmptyRow());
}

TEST_F(BubbleTableTest, ClearAllKeepsTheRelocationCellsAndTheBoss) {
    board.Load({"R Rh . . . . . . . . .", " . . . . . . . . . .", ". Gh . . . . . . . . ."});
    board.table.AddColor(3);
    board.table.AddRelocateID(14);
    board.table.BossLocation = 5;
    board.table.ClearAll();
    EXPECT_EQ(board.table.Count(), 0);
    EXPECT_TRUE(board.table.AdhesionFields().empty());
    EXPECT_FALSE(board.table.HasMeshes());
    EXPECT_TRUE(board.table.Colors().empty());
    EXPECT_TRUE(board.table.IsRelocateID(14));
    EXPECT_EQ(board.table.BossLocation, 5);
    // A colour is listed once, so with its bit left over this call would add nothing and the list
    // would stay empty.
    board.table.AddColor(3);
    EXPECT_EQ(board.table.Colors(), (std::vector<int>{3})); // the colour bits were cleared too
    board.table.CleanRelocateID();
    EXPECT_FALSE(board.table.IsRelocateID(14));
}

// The second 3 is a duplicate, and 9 and -1 lie outside the accepted colours, while 0 is accepted.
TEST_F(BubbleTableTest, ColoursKeepFirstSeenOrder) {
    for (int color : {3, 1, 3, 9, -1, 0}) {
        board.table.AddColor(color);
    }
    EXPECT_EQ(board.table.Colors(), (std::vector<int>{3, 1, 0}));
}

// With no colours listed the result lies from 1 to 7. Once 4 and 6 are listed, the draw is for an
// index below 2, and the answer 1 selects 6.
TEST_F(BubbleTableTest, RandomColourDrawsFromTheLevelColours) {
    for (int i = 0; i < 50; ++i) {
        const int color = board.table.RandomColor();
        EXPECT_GE(color, 1);
        EXPECT_LE(color, 7);
    }
    board.table.AddColor(4);
    board.table.AddColor(6);
    std::vector<std::pair<int, int>> asked;
    FieldRandom::SetSource([&](int min, int max) {
        asked.emplace_back(min, max);
        return max - 1;
    });
    EXPECT_EQ(board.table.RandomColor(), 6);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// The first visible row is the number of rows less the visible lines, but at least 0, or 1 while
// the first row is ignored. So 20 - 11 gives 9, and 5 - 11 is raised to 0 or 1. The flag changes
// nothing for 20 - 9 = 11.
TEST_F(BubbleTableTest, FirstVisibleRow) {
    struct Case {
        int rows;
        int visibleLines;
        bool ignoreOneLine;
        int expected;
    };
    // 1080 × 2220 gives 11 visible lines, 1080 × 1920 gives 9.
    const Case cases[] = {
        {20, 11, false, 9}, {5, 11, false, 0}, {5, 11, true, 1}, {20, 9, true, 11}, {0, 9, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.visibleLines << " lines");
        ScreenFacts facts;
        facts.height = c.visibleLines == 11 ? 2220 : 1920;
        BubbleScreen::Configure(facts);
        ASSERT_EQ(BubbleScreen::VisibleLines(), c.visibleLines);
        Session::isIgnoreOneLine = c.ignoreOneLine;
        BubbleTable table;
        for (int r = 0; r < c.rows; ++r) {
            table.AppendRow();
        }
        EXPECT_EQ(table.FirstVisibleRow(), c.expected);
        EXPECT_EQ(table.FirstScreenRow(), c.expected);
    }
}

// Ten seats 0.66 apart and centred on zero put the first at -4.5 × 0.66 = -2.97. The height is
// that of row 0 less one row step, 0.5715768, which is 0.66 × √3 / 2.
TEST_F(BubbleTableTest, BossLocationIsACellPosition) {
    board.table.BossLocation = Id(1, 0);
    const engine::Vector3 boss = board.table.GetBossLocation();
    EXPECT_NEAR(boss.x, -2.97f, 1e-5);
    EXPECT_NEAR(boss.y, (BubbleScreen::PhysicHeight() - 0.66f) / 2 - 0.5715768f, 1e-5);
}

// A coin is compared by the plain colour it converts to, so this one matches GREEN and not a coin
// type. A two-colour bubble matches either of its colours. A value that is no coin, such as BOOM,
// passes through CoinTypeConvert unchanged.
TEST_F(BubbleTableTest, BubbleQueries) {
    board.Load({"$ R/3 . . . . . . . . .", " Q . . . . . . . . ."});
    const TestBubble* coin = board.At(0, 0);
    const TestBubble* twoColour = board.At(0, 1);
    EXPECT_TRUE(coin->isCoinBubble());
    EXPECT_TRUE(coin->CompareColorValue(BubbleColor::GREEN));
    EXPECT_FALSE(coin->CompareColorValue(BubbleColor::SMALL_GOLDCOIN_2));
    EXPECT_TRUE(twoColour->CompareColorValue(BubbleColor::RED));
    EXPECT_TRUE(twoColour->CompareColorValue(BubbleColor::BLUE));
    EXPECT_FALSE(twoColour->CompareColorValue(BubbleColor::GREEN));
    EXPECT_EQ(BubbleComponent::CoinTypeConvert(BubbleColor::SMALL_GOLDCOIN_5), BubbleColor::PINK);
    EXPECT_EQ(BubbleComponent::CoinTypeConvert(BubbleColor::SMALL_GOLDCOIN_4), BubbleColor::YELLOW);
    EXPECT_EQ(BubbleComponent::CoinTypeConvert(BubbleColor::SMALL_GOLDCOIN_3), BubbleColor::BLUE);
    EXPECT_EQ(BubbleComponent::CoinTypeConvert(BubbleColor::SMALL_GOLDCOIN_1), BubbleColor::RED);
    EXPECT_EQ(BubbleComponent::CoinTypeConvert(BubbleColor::BOOM), BubbleColor::BOOM);
    EXPECT_FALSE(board.At(1, 0)->Explosable());
    EXPECT_TRUE(coin->Explosable());
    EXPECT_EQ(twoColour->Row(), 0);
    EXPECT_EQ(twoColour->Column(), 1);
}

TEST_F(BubbleTableTest, VisibilityBands) {
    // 9:16 phone: 9 layout and visible lines.
    BubbleTable table;
    for (int r = 0; r < 12; ++r) {
        table.AppendRow();
    }
    EXPECT_FALSE(BubbleComponent::Visible(Id(2, 0), table));
    EXPECT_TRUE(BubbleComponent::Visible(Id(3, 0), table));
    EXPECT_TRUE(BubbleComponent::InScreen(Id(3, 0), table));
    EXPECT_FALSE(BubbleComponent::InScreen(Id(2, 9), table));

    // Fractional layout lines are compared as floats: none here, but the ignored row counts.
    Session::isIgnoreOneLine = true;
    BubbleTable small;
    small.AppendRow();
    small.AppendRow();
    EXPECT_FALSE(BubbleComponent::Visible(Id(0, 3), small));
    EXPECT_TRUE(BubbleComponent::Visible(Id(1, 3), small));

    TestBubble bubble;
    bubble.ID = Id(1, 3);
    EXPECT_FALSE(bubble.VisibleInScreen()); // no play
    // VisibleInScreen takes no table and works on the current one. The bubble needs only its ID
    // for this, as it was never added to a table.
    FieldContext::SetCurrentTable(&small);
    EXPECT_TRUE(bubble.VisibleInScreen());
}

} // namespace
} // namespace game::test
