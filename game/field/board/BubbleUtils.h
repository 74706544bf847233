#pragma once

#include "engine/scene/Vector.h"
#include "game/field/board/HitAngle.h"
#include "game/foundation/board/BubbleColor.h"

namespace game {

class BubbleTable;

/// Impact angles, directions between cells and the seat of a landing bubble. Stateless.
namespace BubbleUtils {

inline constexpr int PROP_HLASER = 1;
inline constexpr int PROP_VLASER = 2;
inline constexpr int PROP_BOOM = 4;
inline constexpr int PROP_PAINT = 8;

/// The direction of to − from in HitAngle degrees, in [0, 360). With `from` the point where a
/// flying bubble touched and `to` the centre of the touched bubble, it points at the seat.
float CalcAngle(engine::Vector2 from, engine::Vector2 to) noexcept;

/// The direction nearest to the angle; ties go to the first of BottomRight, Right, BottomLeft,
/// Left, TopRight, TopLeft.
HitAngle GetHitAngle(float angle) noexcept;

/// The direction from one cell towards another; throws std::invalid_argument with
/// "sourceId can not equal targetId" for the same cell.
HitAngle GetHitAngleById(int sourceId, int targetId);

/// The angle turned away from a side wall (at column 0 or 10) and from the top of the screen (in
/// or above the first visible row). Throws ArgumentOutOfRangeError for an angle not of the six.
HitAngle AdaptMirrorAngle(const BubbleTable& table, int id, HitAngle angle);

/// A uniform random simple colour.
BubbleColor GetRandomBubble();

/// The seat a bubble takes after touching the bubble in `touchedId` at `impactAngle`: the
/// neighbour in the nearest direction when it is empty or holds an Air bubble, else the first
/// such of the two fallback neighbours; −1 when none is free.
int GetLandingSeat(const BubbleTable& table, int touchedId, float impactAngle);

} // namespace BubbleUtils

} // namespace game
