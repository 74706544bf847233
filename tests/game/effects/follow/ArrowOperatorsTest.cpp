/*
 * Checks which cells an arrow's beam covers, and how an arrow's direction is drawn and read from
 * the cell flags. The functions under test are static and work on plain numbers, so no playground
 * or board is needed.
 */
#include "game/effects/follow/ArrowOperators.h"

#include "game/field/board/CellExtension.h"
#include "game/field/kinds/DelayedBurstBubble.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using Cells = std::vector<int>;

int Id(int row, int column) { return CellExtension::RowId(row, column); }

TEST(ArrowBeam, ReachesItsSideOfTheRowOrUpTheDiagonal) {
    struct Case {
        const char* name;
        HitAngle angle;
        int row, column, firstVisible;
        Cells cells;
    };
    // The arrow's own cell is never listed. Sideways beams are ordered by rising column, diagonals
    // from the arrow upwards. Going up left from an odd row keeps the column and from an even row
    // lowers it by one: (3, 5), (2, 5), (1, 4), (0, 4). A diagonal ends one row above the first
    // visible row, so 6 gives row 5 as the last.
    const Case cases[] = {
        {"left from column 3", HitAngle::Left, 4, 3, 0, {Id(4, 0), Id(4, 1), Id(4, 2)}},
        {"left from column 0", HitAngle::Left, 4, 0, 0, {}},
        {"right from column 8", HitAngle::Right, 4, 8, 0, {Id(4, 9), Id(4, 10)}},
        {"right from the last column", HitAngle::Right, 4, 10, 0, {}},
        {"top left to row 0", HitAngle::TopLeft, 3, 5, 0, {Id(2, 5), Id(1, 4), Id(0, 4)}},
        {"top right to row 0", HitAngle::TopRight, 2, 5, 0, {Id(1, 5), Id(0, 6)}},
        // From an odd row at column 0 the even row's column 0 has no top-left neighbour.
        {"top left from an odd row's column 0", HitAngle::TopLeft, 5, 0, 0, {Id(4, 0)}},
        {"from the first visible row", HitAngle::TopRight, 6, 4, 6, {Id(5, 4)}},
        {"stopping above the first visible row", HitAngle::TopLeft, 8, 4, 6, {Id(7, 3), Id(6, 3), Id(5, 2)}},
        {"stopping at the right side", HitAngle::TopRight, 6, 8, 0, {Id(5, 8), Id(4, 9), Id(3, 9), Id(2, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArrowBeam::Cells(c.angle, c.row, c.column, c.firstVisible), c.cells);
    }
}

TEST(ArrowBeam, RejectsADirectionAnArrowCannotPoint) {
    // A downward direction is an error and not an empty beam, which is the valid answer for an
    // arrow at the edge.
    EXPECT_THROW(ArrowBeam::Cells(HitAngle::BottomLeft, 4, 4, 0), ArgumentOutOfRangeError);
}

TEST(ArrowBeam, ArrowsAreDrawnAtTheirDirection) {
    EXPECT_EQ(DirectionArrowComponent::RotationAngle(HitAngle::TopLeft), 30);
    EXPECT_EQ(DirectionArrowComponent::RotationAngle(HitAngle::Left), 90);
    EXPECT_EQ(DirectionArrowComponent::RotationAngle(HitAngle::Right), -90);
    EXPECT_EQ(DirectionArrowComponent::RotationAngle(HitAngle::TopRight), -30);
    // Drawing is more lenient than the beam: the downward directions get angle 0 and don't throw.
    EXPECT_EQ(DirectionArrowComponent::RotationAngle(HitAngle::BottomLeft), 0);
    EXPECT_EQ(DirectionArrowComponent::RotationAngle(HitAngle::BottomRight), 0);
    // The start direction sits in bits 7-8 of the cell's flags.
    EXPECT_EQ(DirectionArrowComponent::DefaultAngle(BubbleFlags::None), HitAngle::Left);
    EXPECT_EQ(DirectionArrowComponent::DefaultAngle(static_cast<BubbleFlags>(1 << 7)), HitAngle::TopLeft);
    EXPECT_EQ(DirectionArrowComponent::DefaultAngle(static_cast<BubbleFlags>(2 << 7)), HitAngle::TopRight);
    // The extra 4 sets a bit outside the direction field. The result must still be Right, so the
    // other flags have to be masked off.
    EXPECT_EQ(DirectionArrowComponent::DefaultAngle(static_cast<BubbleFlags>((3 << 7) | 4)), HitAngle::Right);
}

} // namespace
} // namespace game
