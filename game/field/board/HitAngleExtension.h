#pragma once

#include "game/field/board/CellList.h"
#include "game/field/board/HitAngle.h"

namespace game::HitAngleExtension {

/// The neighbour of (row, column) in the direction, or −1 when the direction leaves the grid at
/// the top or a side, or is not one of the six. There is no bottom test: rows below the field are
/// answered like any other and simply hold no bubble.
int GetNeighborByHitAngle(int row, int column, HitAngle angle) noexcept;

/// The same as GetNeighborByHitAngle: the cell a bubble landing in that direction takes.
int GetSeat(HitAngle angle, int row, int column) noexcept;

/// GetNeighborByHitAngle, but the two upward directions need row > startRow instead of row > 0.
int GetNeighborByHitAngleInScreen(int startRow, int row, int column, HitAngle angle) noexcept;

/// Circular distance in degrees between a direction and an angle, in [0, 180].
float OffsetAngle(HitAngle direction, float angle) noexcept;

/// The direction 60 degrees clockwise (angle − 60, wrapped).
HitAngle Left(HitAngle angle) noexcept;
/// The direction 60 degrees counterclockwise (angle + 60, wrapped).
HitAngle Right(HitAngle angle) noexcept;

/// Throws ArgumentOutOfRangeError naming "angle" for a value that is not one of the six.
Arrow ToArrow(HitAngle angle);
/// Horizontal wins over Top; Right picks the right-hand side.
HitAngle ToAngle(Arrow arrow) noexcept;

/// The existing neighbours at direction − 60 and direction + 60, nearer to `angle` first (ties keep
/// the − 60 one first).
CellArray<2> GetOrderedNeighbors(HitAngle direction, int row, int column, float angle) noexcept;

} // namespace game::HitAngleExtension
