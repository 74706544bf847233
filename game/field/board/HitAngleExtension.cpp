/*
 * Turns the six hit directions into neighbouring cell ids on a grid whose odd rows are shifted
 * half a cell right. The public lookups share one table and differ only in the row where upward
 * steps stop. The rest is angle arithmetic: turning by 60 degrees, circular distance, and
 * conversion to and from arrow bits. GetOrderedNeighbors combines these to rank the two cells
 * flanking a direction.
 */
#include "game/field/board/HitAngleExtension.h"

#include "game/field/board/CellExtension.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"

#include <cmath>

namespace game::HitAngleExtension {

namespace {

/// The offset-row neighbour table; `topRow` is the first row the upward directions may enter.
int Neighbor(int topRow, int row, int column, HitAngle angle) noexcept {
    using CellExtension::RowId;
    // Parity decides the diagonal columns: an odd row's diagonals go to column and column + 1, an
    // even row's to column − 1 and column. From row 3, column 4, the upper cells are 26 and 27;
    // from row 2, column 4, they are 14 and 15.
    const bool odd = CellExtension::OddRow(row);
    switch (angle) {
    case HitAngle::TopLeft:
        if (odd) {
            return row > topRow ? RowId(row - 1, column) : -1;
        }
        // Column 0 of an even row has no upper-left cell; without the column test, row 2 would
        // give id 10, the far end of row 0.
        return row > topRow && column > 0 ? RowId(row - 1, column - 1) : -1;
    case HitAngle::Left: return column > 0 ? RowId(row, column - 1) : -1;
    case HitAngle::BottomLeft:
        if (odd) {
            return RowId(row + 1, column);
        }
        return column > 0 ? RowId(row + 1, column - 1) : -1;
    case HitAngle::BottomRight:
        if (odd) {
            return column <= 9 ? RowId(row + 1, column + 1) : -1;
        }
        return column <= 9 ? RowId(row + 1, column) : -1;
    // An odd row ends at column 9 and an even one at 10, so the last column with a right neighbour
    // is 8 or 9.
    case HitAngle::Right: return column <= (odd ? 8 : 9) ? RowId(row, column + 1) : -1;
    case HitAngle::TopRight:
        if (row <= topRow || column > 9) {
            return -1;
        }
        return odd ? RowId(row - 1, column + 1) : RowId(row - 1, column);
    }
    return -1;
}

} // namespace

int GetNeighborByHitAngle(int row, int column, HitAngle angle) noexcept { return Neighbor(0, row, column, angle); }

int GetSeat(HitAngle angle, int row, int column) noexcept { return Neighbor(0, row, column, angle); }

int GetNeighborByHitAngleInScreen(int startRow, int row, int column, HitAngle angle) noexcept {
    return Neighbor(startRow, row, column, angle);
}

float OffsetAngle(HitAngle direction, float angle) noexcept {
    float d = std::fabs(static_cast<float>(Value(direction)) - angle);
    // Takes the shorter way round: for 330 and 10 the plain difference is 320, the result 40. It
    // wraps only once, so the angle should lie within 0 to 360.
    return std::fmin(d, 360.0f - d);
}

HitAngle Left(HitAngle angle) noexcept {
    int a = Value(angle) - 60;
    return static_cast<HitAngle>(a < 0 ? a + 360 : a);
}

HitAngle Right(HitAngle angle) noexcept {
    int a = Value(angle);
    // Of the six directions only 330 reaches the wrap, giving 30.
    return static_cast<HitAngle>(a >= 300 ? a - 300 : a + 60);
}

Arrow ToArrow(HitAngle angle) {
    switch (angle) {
    case HitAngle::BottomLeft: return Arrow::None;
    case HitAngle::TopLeft: return Arrow::Top;
    case HitAngle::BottomRight: return Arrow::Right;
    case HitAngle::TopRight: return Arrow::Top | Arrow::Right;
    case HitAngle::Left: return Arrow::Horizontal;
    case HitAngle::Right: return Arrow::Horizontal | Arrow::Right;
    }
    throw ArgumentOutOfRangeError("angle");
}

// Undoes ToArrow for all six directions. BottomLeft has no bits set, so it is also the answer for
// Arrow::None.
HitAngle ToAngle(Arrow arrow) noexcept {
    const bool right = Any(arrow & Arrow::Right);
    if (Any(arrow & Arrow::Horizontal)) {
        return right ? HitAngle::Right : HitAngle::Left;
    }
    if (Any(arrow & Arrow::Top)) {
        return right ? HitAngle::TopRight : HitAngle::TopLeft;
    }
    return right ? HitAngle::BottomRight : HitAngle::BottomLeft;
}

CellArray<2> GetOrderedNeighbors(HitAngle direction, int row, int column, float angle) noexcept {
    const HitAngle left = Left(direction);
    const HitAngle right = Right(direction);
    CellArray<2> result;
    const int leftId = GetNeighborByHitAngle(row, column, left);
    const int rightId = GetNeighborByHitAngle(row, column, right);
    if (leftId != -1) {
        result.Add(leftId);
    }
    if (rightId != -1) {
        result.Add(rightId);
    }
    // The strict comparison keeps ties in place. For direction 30 and angle 40, the flanks 330 and
    // 90 are 70 and 50 away, so the second one moves to the front.
    if (result.size() == 2 && OffsetAngle(left, angle) > OffsetAngle(right, angle)) {
        result.MoveBehind(0, 1);
    }
    return result;
}

} // namespace game::HitAngleExtension
