/*
 * Checks the geometry of the staggered board: which cell lies in each of the six directions, which
 * cells form the rings around a cell, and how a contact angle turns into a landing seat. The rings
 * build on the neighbour relation, so its edges and symmetry are tested first, and a breadth-first
 * search over it then supplies the expected rings. Neighbour and ring lists work on ids alone,
 * whereas the walk through occupied cells, the mirrored angles and the landing seat also read a
 * board. Where a single cell is asked for, -1 means there is none.
 */
#include "../BoardFixture.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleUtils.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game::test {
namespace {

using namespace HitAngleExtension;
using RowColumn = std::pair<int, int>;

// The order goes round the circle in steps of 60 degrees, from 30 for TopLeft to 330 for TopRight,
// with 0 pointing up and angles growing anticlockwise.
constexpr std::array<HitAngle, 6> AllAngles{HitAngle::TopLeft,     HitAngle::Left,  HitAngle::BottomLeft,
                                            HitAngle::BottomRight, HitAngle::Right, HitAngle::TopRight};

template <typename List>
std::vector<int> Ids(const List& list) {
    return {list.begin(), list.end()};
}

// Drops order and duplicates, so a test that has to rule out repeated cells must check the size of
// the list as well.
template <typename List>
std::set<RowColumn> Cells(const List& list) {
    std::set<RowColumn> cells;
    for (int id : list) {
        cells.emplace(CellExtension::Row(id), CellExtension::Column(id));
    }
    return cells;
}

// Odd rows sit half a cell to the right. The top-left neighbour of (3,0) is therefore (2,0), in
// the same column, while (2,0) has none. The top-right of (2,10) would be (1,10), which is no
// seat, so that gives -1 too, as does a value that is none of the six directions, such as 0 or 45.
TEST(HitAngleExtension, NeighbourTableAtTheEdges) {
    struct Case {
        int row, column;
        HitAngle angle;
        int expected;
    };
    const Case cases[] = {
        {0, 5, HitAngle::TopLeft, -1},
        {0, 5, HitAngle::TopRight, -1},
        {2, 10, HitAngle::Right, -1},
        {3, 9, HitAngle::Right, -1},
        {2, 10, HitAngle::BottomRight, -1},
        {2, 0, HitAngle::BottomLeft, -1},
        {2, 0, HitAngle::TopLeft, -1},
        {2, 0, HitAngle::Left, -1},
        {3, 0, HitAngle::TopLeft, Id(2, 0)},
        {3, 0, HitAngle::BottomLeft, Id(4, 0)},
        {3, 9, HitAngle::TopRight, Id(2, 10)},
        {3, 9, HitAngle::BottomRight, Id(4, 10)},
        {2, 10, HitAngle::TopRight, -1},
        {2, 9, HitAngle::TopRight, Id(1, 9)},
        {2, 4, HitAngle::BottomRight, Id(3, 4)},
        {2, 4, HitAngle::BottomLeft, Id(3, 3)},
        // No bottom test: rows below any field are answered.
        {500, 3, HitAngle::BottomRight, Id(501, 3)},
        {2, 4, static_cast<HitAngle>(0), -1},
        {2, 4, static_cast<HitAngle>(45), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " @" << Value(c.angle));
        EXPECT_EQ(GetNeighborByHitAngle(c.row, c.column, c.angle), c.expected);
        EXPECT_EQ(GetSeat(c.angle, c.row, c.column), c.expected);
    }
}

// The first argument is the top row still allowed. From (3,4) an upward step would reach row 2 and
// gives -1, while (4,4) may step up to (3,4). A sideways step within the start row is not
// affected.
TEST(HitAngleExtension, InScreenVariantStopsAtTheStartRow) {
    EXPECT_EQ(GetNeighborByHitAngleInScreen(3, 3, 4, HitAngle::TopLeft), -1);
    EXPECT_EQ(GetNeighborByHitAngleInScreen(3, 3, 4, HitAngle::TopRight), -1);
    EXPECT_EQ(GetNeighborByHitAngleInScreen(3, 4, 4, HitAngle::TopRight), Id(3, 4));
    EXPECT_EQ(GetNeighborByHitAngleInScreen(3, 3, 4, HitAngle::Left), Id(3, 3));
}

TEST(HitAngleExtension, NeighbourRelationIsSymmetric) {
    // Every neighbour of a cell, seen from that neighbour, points back in the opposite direction.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column <= CellExtension::LastColumn(row); ++column) {
            for (HitAngle angle : AllAngles) {
                const int n = GetNeighborByHitAngle(row, column, angle);
                if (n == -1) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << row << "," << column << " @" << Value(angle));
                EXPECT_TRUE(CellExtension::IsSeat(n));
                const auto back = static_cast<HitAngle>((Value(angle) + 180) % 360);
                EXPECT_EQ(GetNeighborByHitAngle(CellExtension::Row(n), CellExtension::Column(n), back),
                          Id(row, column));
                EXPECT_EQ(BubbleUtils::GetHitAngleById(Id(row, column), n), angle);
            }
        }
    }
}

TEST(HitAngleExtension, ArrowConversions) {
    const std::map<HitAngle, Arrow> arrows{
        {HitAngle::BottomLeft, Arrow::None},   {HitAngle::TopLeft, Arrow::Top},
        {HitAngle::BottomRight, Arrow::Right}, {HitAngle::TopRight, Arrow::Top | Arrow::Right},
        {HitAngle::Left, Arrow::Horizontal},   {HitAngle::Right, Arrow::Horizontal | Arrow::Right},
    };
    for (auto [angle, arrow] : arrows) {
        EXPECT_EQ(ToArrow(angle), arrow);
        EXPECT_EQ(ToAngle(arrow), angle);
    }
    // Horizontal overrules Top, so these two combinations convert as well, although ToArrow gives
    // neither of them for the six directions.
    EXPECT_EQ(ToAngle(Arrow::Horizontal | Arrow::Top), HitAngle::Left);
    EXPECT_EQ(ToAngle(Arrow::Horizontal | Arrow::Top | Arrow::Right), HitAngle::Right);
    try {
        ToArrow(static_cast<HitAngle>(100));
        FAIL() << "expected an argument-out-of-range error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "angle");
    }
}

// Left subtracts 60 degrees and Right adds 60, wrapping at 360: 30 - 60 becomes 330, so Left of
// TopLeft is TopRight. OffsetAngle measures the shorter way round: from 330 to 10 is 40, and from
// 30 to 300 is 90 rather than 270.
TEST(HitAngleExtension, TurnsAndDistances) {
    EXPECT_EQ(Left(HitAngle::TopLeft), HitAngle::TopRight);
    EXPECT_EQ(Right(HitAngle::TopRight), HitAngle::TopLeft);
    EXPECT_EQ(Left(HitAngle::Left), HitAngle::TopLeft);
    EXPECT_EQ(Right(HitAngle::Left), HitAngle::BottomLeft);
    EXPECT_FLOAT_EQ(OffsetAngle(HitAngle::TopRight, 10.0f), 40.0f);
    EXPECT_FLOAT_EQ(OffsetAngle(HitAngle::TopLeft, 300.0f), 90.0f);
}

// At 20 degrees TopRight (330) is 50 away and Left (90) is 70 away, so TopRight leads. At 50
// degrees the distances are 80 and 40, and the order turns.
TEST(HitAngleExtension, OrderedNeighboursPutTheNearerSideFirst) {
    // Around TopLeft the sides are TopRight (−60) and Left (+60).
    EXPECT_EQ(Ids(GetOrderedNeighbors(HitAngle::TopLeft, 2, 4, 20.0f)), (std::vector<int>{Id(1, 4), Id(2, 3)}));
    EXPECT_EQ(Ids(GetOrderedNeighbors(HitAngle::TopLeft, 2, 4, 50.0f)), (std::vector<int>{Id(2, 3), Id(1, 4)}));
    // A tie keeps the −60 side first.
    EXPECT_EQ(Ids(GetOrderedNeighbors(HitAngle::TopLeft, 2, 4, 30.0f)), (std::vector<int>{Id(1, 4), Id(2, 3)}));
    // In row 0 the TopRight side does not exist.
    EXPECT_EQ(Ids(GetOrderedNeighbors(HitAngle::TopLeft, 0, 4, 60.0f)), (std::vector<int>{Id(0, 3)}));
}

// GetNeighbors lists the row below, then left and right, then the row above. GetNeighborsOrder
// goes round the cell instead, from bottom-left anticlockwise to left. Missing cells are left out
// and not given as -1, so a position in the list does not identify a direction.
TEST(BubbleExtension, NeighbourListsInTheirFixedOrders) {
    EXPECT_EQ(Ids(BubbleExtension::GetNeighbors(0, 0)), (std::vector<int>{11, 1}));
    EXPECT_EQ(Ids(BubbleExtension::GetNeighbors(1, 9)), (std::vector<int>{31, 32, 19, 9, 10}));
    EXPECT_EQ(Ids(BubbleExtension::GetNeighborsOrder(1, 9)), (std::vector<int>{31, 32, 10, 9, 19}));
    EXPECT_EQ(Ids(BubbleExtension::GetNeighbors(2, 4)), (std::vector<int>{36, 37, 25, 27, 14, 15}));
    EXPECT_EQ(Ids(BubbleExtension::GetNeighborsOrder(2, 4)), (std::vector<int>{36, 37, 27, 15, 14, 25}));
}

/// Cells at each hex distance from a start, by breadth-first search over the neighbour table.
std::map<int, std::set<RowColumn>> Distances(int row, int column, int maxDistance) {
    std::map<int, std::set<RowColumn>> byDistance;
    std::map<int, int> distance{{Id(row, column), 0}};
    std::vector<int> frontier{Id(row, column)};
    for (int d = 1; d <= maxDistance; ++d) {
        std::vector<int> next;
        for (int id : frontier) {
            for (int n : BubbleExtension::GetNeighbors(CellExtension::Row(id), CellExtension::Column(id))) {
                // The insertion succeeds only when a cell is met for the first time, and since the
                // waves go outwards this is its shortest distance.
                if (distance.emplace(n, d).second) {
                    next.push_back(n);
                    byDistance[d].emplace(CellExtension::Row(n), CellExtension::Column(n));
                }
            }
        }
        frontier = std::move(next);
    }
    return byDistance;
}

TEST(BubbleExtension, RingsInOpenFieldAreTheCellsAtThatDistance) {
    for (RowColumn cell : {RowColumn{4, 5}, RowColumn{5, 5}, RowColumn{6, 4}, RowColumn{7, 3}}) {
        SCOPED_TRACE(testing::Message() << cell.first << "," << cell.second);
        const auto distances = Distances(cell.first, cell.second, 3);
        const int id = Id(cell.first, cell.second);
        EXPECT_EQ(Cells(BubbleExtension::GetSecondTileNeighbours(id)), distances.at(2));
        EXPECT_EQ(Cells(BubbleExtension::GetThirdTileNeighbours(id)), distances.at(3));
        // In the open, a ring holds six cells per step of distance: 6 × 2 = 12 and 6 × 3 = 18. The
        // sizes also show that no cell is listed twice, which the set comparisons cannot.
        EXPECT_EQ(BubbleExtension::GetSecondTileNeighbours(id).size(), 12u);
        EXPECT_EQ(BubbleExtension::GetThirdTileNeighbours(id).size(), 18u);
        auto within = distances.at(1);
        within.insert(distances.at(2).begin(), distances.at(2).end());
        within.insert(cell);
        EXPECT_EQ(Cells(BubbleExtension::GetTwoTilesNeighbours(cell.first, cell.second)), within);
    }
}

TEST(BubbleExtension, RingsNearTheEdges) {
    EXPECT_EQ(Cells(BubbleExtension::GetSecondTileNeighbours(Id(0, 0))),
              (std::set<RowColumn>{{0, 2}, {1, 1}, {2, 0}, {2, 1}}));
    EXPECT_EQ(Cells(BubbleExtension::GetSecondTileNeighbours(Id(4, 10))),
              (std::set<RowColumn>{{2, 9}, {2, 10}, {3, 8}, {4, 8}, {5, 8}, {6, 9}, {6, 10}}));
    // Column 10 of an odd row is no seat, yet the ring of (3,9) lists (1,10) and (5,10). An id in
    // a ring is therefore no proof of a seat.
    const auto odd = Cells(BubbleExtension::GetSecondTileNeighbours(Id(3, 9)));
    EXPECT_TRUE(odd.contains({1, 10}));
    EXPECT_TRUE(odd.contains({5, 10}));
    for (int column : {0, 1}) {
        for (int id : BubbleExtension::GetThirdTileNeighbours(Id(5, column))) {
            EXPECT_GE(CellExtension::Column(id), 0);
        }
    }
    const auto top = Cells(BubbleExtension::GetThirdTileNeighbours(Id(1, 4)));
    EXPECT_TRUE(top.contains({3, 2}));
    EXPECT_TRUE(top.contains({3, 6}));
    for (auto [row, column] : top) {
        EXPECT_GE(row, 0);
    }
    EXPECT_TRUE(BubbleExtension::GetSecondTileNeighbours(-1).empty());
}

// Both rings start with the farthest row above, then the farthest below, then the two cells in the
// same row, and end with the rows in between.
TEST(BubbleExtension, RingListingOrder) {
    // Effects walk these in listing order.
    EXPECT_EQ(Ids(BubbleExtension::GetSecondTileNeighbours(Id(4, 5))),
              (std::vector<int>{Id(2, 5), Id(2, 4), Id(2, 6), Id(6, 5), Id(6, 4), Id(6, 6), Id(4, 3), Id(4, 7),
                                Id(3, 3), Id(3, 6), Id(5, 3), Id(5, 6)}));
    EXPECT_EQ(
        Ids(BubbleExtension::GetThirdTileNeighbours(Id(5, 5))),
        (std::vector<int>{Id(2, 5), Id(2, 4), Id(2, 6), Id(2, 7), Id(8, 5), Id(8, 4), Id(8, 6), Id(8, 7), Id(5, 2),
                          Id(5, 8), Id(4, 3), Id(4, 8), Id(3, 3), Id(3, 7), Id(6, 3), Id(6, 8), Id(7, 3), Id(7, 7)}));
    // Neighbours first, then each neighbour's new neighbours; the cell itself comes with the first.
    const auto two = Ids(BubbleExtension::GetTwoTilesNeighbours(2, 4));
    ASSERT_EQ(two.size(), 19u);
    EXPECT_EQ(std::vector<int>(two.begin(), two.begin() + 6), Ids(BubbleExtension::GetNeighbors(2, 4)));
    // (4,3) is the bottom-left neighbour of (3,3), the first cell of the list. The total of 19 is
    // the cell itself, its 6 neighbours and the 12 cells of the second ring.
    EXPECT_EQ(two[6], Id(4, 3));
    EXPECT_TRUE(std::find(two.begin(), two.begin() + 12, Id(2, 4)) != two.begin() + 12);
}

TEST(BubbleExtension, NeighbourUnionSkipsTheExcepted) {
    IntSet excepts;
    excepts.Add(Id(0, 1));
    const std::vector<int> targets{Id(0, 0), Id(0, 2)};
    EXPECT_EQ(Ids(BubbleExtension::GetNeighborArray(targets, excepts)),
              (std::vector<int>{Id(1, 0), Id(1, 1), Id(1, 2), Id(0, 3)}));
}

struct ThreeTileTest : FieldTest {};

// The start is not listed, and cell 4 lies one step beyond the three waves although the bubbles go
// on to cell 5.
TEST_F(ThreeTileTest, SearchesThreeWavesThroughOccupiedCells) {
    Board board({"R R R R R R . . . . .", " . . . . . . . . . ."});
    std::vector<int> ids;
    for (BubbleComponent* b : BubbleExtension::GetThreeTileComponents(board.table, Id(0, 0))) {
        ids.push_back(b->ID);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

    // An excepted cell is missing from the result but still carries the search onwards: 2 and 3
    // can be reached only through 1.
    IntSet excepts;
    excepts.Add(Id(0, 1));
    ids.clear();
    for (BubbleComponent* b : BubbleExtension::GetThreeTileComponents(board.table, excepts, Id(0, 0))) {
        ids.push_back(b->ID);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

TEST_F(ThreeTileTest, EmptyCellsEndThePath) {
    Board board({"R . R R . . . . . . .", " . . . . . . . . . ."});
    EXPECT_TRUE(BubbleExtension::GetThreeTileComponents(board.table, Id(0, 0)).empty());
}

TEST_F(ThreeTileTest, ListsInVisitingOrder) {
    // Around (2,4) the search finds (3,3), (2,3), (1,4) in neighbour order; the next wave is
    // visited first-added first, then newest to oldest: (3,3), (1,4), (2,3).
    Board board({". . . . . R . . . . .", " . . . . R . . . . .", ". . R R R . . . . . .", " . . R R . . . . . .",
                 ". . . . . . . . . . ."});
    std::vector<int> ids;
    for (BubbleComponent* b : BubbleExtension::GetThreeTileComponents(board.table, Id(2, 4))) {
        ids.push_back(b->ID);
    }
    // (0,5) comes before (2,2) because (1,4) is visited before (2,3). A plain first-in, first-out
    // queue would swap the two.
    EXPECT_EQ(ids, (std::vector<int>{Id(3, 3), Id(2, 3), Id(1, 4), Id(3, 2), Id(0, 5), Id(2, 2)}));
}

// The angle gives the position of the first point as seen from the second: above is 0, left 90,
// below 180 and right 270.
TEST(BubbleUtils, HitAngleOfAnImpact) {
    EXPECT_NEAR(BubbleUtils::CalcAngle({0, 0}, {0, 1}), 180.0f, 1e-3);
    EXPECT_NEAR(BubbleUtils::CalcAngle({0, 1}, {0, 0}), 0.0f, 1e-3);
    EXPECT_NEAR(BubbleUtils::CalcAngle({0, 0}, {1, 0}), 90.0f, 1e-3);
    EXPECT_NEAR(BubbleUtils::CalcAngle({1, 0}, {0, 0}), 270.0f, 1e-3);
    EXPECT_NEAR(BubbleUtils::CalcAngle({1, 1}, {0, 0}), 315.0f, 1e-3);
    // The flying bubble touched the left side of the bubble: the seat lies to its left.
    EXPECT_EQ(BubbleUtils::GetHitAngle(BubbleUtils::CalcAngle({-0.66f, 0}, {0, 0})), HitAngle::Left);
}

// Six of these angles lie exactly halfway between two directions, and the ties follow no common
// rounding: 60, 120 and 180 go to the higher angle, 240 and 300 to the lower, and 0 goes to 330
// instead of 30.
TEST(BubbleUtils, NearestDirectionWithTies) {
    struct Case {
        float angle;
        HitAngle expected;
    };
    const Case cases[] = {
        {0, HitAngle::TopRight},      {60, HitAngle::Left},         {120, HitAngle::BottomLeft},
        {180, HitAngle::BottomRight}, {240, HitAngle::BottomRight}, {300, HitAngle::Right},
        {359.9f, HitAngle::TopRight}, {31, HitAngle::TopLeft},      {269, HitAngle::Right},
        {151, HitAngle::BottomLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(BubbleUtils::GetHitAngle(c.angle), c.expected);
    }
}

// The row difference counts before the column: (0,9) lies much farther to the right than up, yet
// gives TopRight. A target straight below, (9,4) from (3,4), gives BottomLeft, whereas GetHitAngle
// turns 180 degrees into BottomRight.
TEST(BubbleUtils, DirectionBetweenCells) {
    EXPECT_EQ(BubbleUtils::GetHitAngleById(Id(2, 4), Id(2, 0)), HitAngle::Left);
    EXPECT_EQ(BubbleUtils::GetHitAngleById(Id(2, 4), Id(0, 9)), HitAngle::TopRight);
    EXPECT_EQ(BubbleUtils::GetHitAngleById(Id(3, 4), Id(9, 4)), HitAngle::BottomLeft);
    try {
        BubbleUtils::GetHitAngleById(7, 7);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "sourceId can not equal targetId");
    }
}

struct MirrorTest : FieldTest {};

// At a side wall left and right swap, and in the first visible row top and bottom swap. In a
// corner both apply, so TopLeft at (0,0) turns into BottomRight. A direction that leads to a cell,
// like TopLeft from (2,4), stays as it is.
TEST_F(MirrorTest, TurnsAwayFromWallsAndTheTop) {
    Board board({". . . . . . . . . . .", " . . . . . . . . . .", ". . . . . . . . . . .", " . . . . . . . . . ."});
    // With 4 rows and 9 visible lines the first visible row is 0.
    struct Case {
        int id;
        HitAngle angle;
        HitAngle expected;
    };
    const Case cases[] = {
        {Id(2, 10), HitAngle::Right, HitAngle::Left},          {Id(2, 10), HitAngle::TopRight, HitAngle::TopLeft},
        {Id(2, 0), HitAngle::Left, HitAngle::Right},           {Id(2, 0), HitAngle::BottomLeft, HitAngle::BottomRight},
        {Id(0, 4), HitAngle::TopRight, HitAngle::BottomRight}, {Id(0, 4), HitAngle::TopLeft, HitAngle::BottomLeft},
        {Id(2, 4), HitAngle::TopLeft, HitAngle::TopLeft},      {Id(0, 0), HitAngle::TopLeft, HitAngle::BottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " @" << Value(c.angle));
        EXPECT_EQ(BubbleUtils::AdaptMirrorAngle(board.table, c.id, c.angle), c.expected);
    }
}

// The angle first picks the nearest direction. If that seat is taken, its two sides are tried, the
// nearer one first: for 215 at (0,2), Right (270) is 55 away and BottomLeft (150) is 65 away, so
// (0,3) wins.
TEST_F(MirrorTest, LandingSeat) {
    Board board({"R R R . . . . . . . .", " . A Y . . . . . . .", ". . . . . . . . . . ."});
    // Touching (0,1) from below-left: the seat (1,0) is free.
    EXPECT_EQ(BubbleUtils::GetLandingSeat(board.table, Id(0, 1), 150.0f), Id(1, 0));
    // From straight below-right the seat (1,1) holds an Air bubble, which a shot takes.
    EXPECT_EQ(BubbleUtils::GetLandingSeat(board.table, Id(0, 1), 210.0f), Id(1, 1));
    // Touching (0,2) at 210: (1,2) is taken, fallbacks Right (0,3) then BottomLeft (1,1).
    EXPECT_EQ(BubbleUtils::GetLandingSeat(board.table, Id(0, 2), 215.0f), Id(0, 3));
    // Towards the left (0,0) is taken; of the two sides only BottomLeft (1,0) exists.
    EXPECT_EQ(BubbleUtils::GetLandingSeat(board.table, Id(0, 1), 95.0f), Id(1, 0));
    EXPECT_EQ(BubbleUtils::GetLandingSeat(board.table, -1, 95.0f), -1);
}

TEST(BubbleUtils, RandomBubbleIsASimpleColour) {
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(BubbleColorExtension::SimpleColorBubble(BubbleUtils::GetRandomBubble()));
    }
}

TEST(BubbleExtension, ColourSettersOfCellRecords) {
    std::vector<BubbleData> cells(3);
    cells[1].colors = 0x0203;
    cells[1].flags = 5;
    EXPECT_TRUE(BubbleExtension::SetColor(cells, 1, 7));
    EXPECT_EQ(cells[1].colors, 0x0207);
    // Only the low three bits of the value are stored, in bits 8 to 10: 0x0C becomes 4, and 0x0207
    // turns into 0x0407. The colour in the low byte stays.
    EXPECT_TRUE(BubbleExtension::SetComposeColor(cells, 1, 0x0C));
    EXPECT_EQ(cells[1].colors, 0x0407);
    EXPECT_EQ(cells[1].flags, 5);
    // Bits 11 to 30 are all set here, to show that writing the three bits below them leaves them
    // alone.
    cells[2].colors = static_cast<std::int32_t>(0x7FFFF800 | 0x01);
    EXPECT_TRUE(BubbleExtension::SetComposeColor(cells, 2, 3));
    EXPECT_EQ(cells[2].colors, static_cast<std::int32_t>(0x7FFFF800 | 0x0301));
    // Cell ids from level data are checked against the array.
    EXPECT_FALSE(BubbleExtension::SetColor(cells, 3, 1));
    EXPECT_FALSE(BubbleExtension::SetColor(cells, -1, 1));
    EXPECT_FALSE(BubbleExtension::SetComposeColor(cells, 3, 1));
}

} // namespace
} // namespace game::test
