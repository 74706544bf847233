#pragma once

#include "game/effects/follow/IFollowOperator.h"
#include "game/field/board/HitAngle.h"

#include <vector>

namespace game {

class BubbleTable;

/// The beam of the arrow bubbles, fired on the arrow's own strand 0.2 s after it burst: Left and
/// Right burst the arrow's side of its row, TopLeft and TopRight the cells up the diagonal.
namespace ArrowBeam {

/// The cells the beam reaches, in the order they burst. The diagonal stops after a cell in row 0,
/// a cell above the first visible row `firstVisibleRow`, or a cell at the side. Throws
/// ArgumentOutOfRangeError naming "angle" for a direction that is not one of the four.
std::vector<int> Cells(HitAngle angle, int row, int column, int firstVisibleRow);

} // namespace ArrowBeam

/// SWITCH_ARROW: the beam in the direction the arrow pointed when it burst.
class SwitchArrowFollowOperator final : public SharedFollowOperator<SwitchArrowFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// DirectionArrow: the beam in the arrow's fixed direction.
class DirectionArrowFollowOperator final : public SharedFollowOperator<DirectionArrowFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

} // namespace game
