/*
 * Fires a straight beam from an arrow bubble and bursts what lies on it. Both operators go through
 * Beam, which copies the arrow's angle and cell at the burst and returns an event; when that runs,
 * ArrowBeam::Cells lists the cells and those holding a bubble are committed.
 */
#include "game/effects/follow/ArrowOperators.h"

#include "game/effects/follow/FollowSession.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/HitAngleExtension.h"
#include "game/field/board/RowData.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/DelayedBurstBubble.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game {

// The arrow's own cell is not listed, and firstVisibleRow matters to the diagonals only. An angle
// other than the four handled throws.
std::vector<int> ArrowBeam::Cells(HitAngle angle, int row, int column, int firstVisibleRow) {
    std::vector<int> cells;
    switch (angle) {
    case HitAngle::Left:
        for (int c = 0; c < column; ++c) {
            cells.push_back(CellExtension::RowId(row, c));
        }
        return cells;
    case HitAngle::Right:
        for (int c = column + 1; c < RowData::Count; ++c) {
            cells.push_back(CellExtension::RowId(row, c));
        }
        return cells;
    case HitAngle::TopLeft:
    case HitAngle::TopRight: {
        int r = row;
        int c = column;
        for (;;) {
            const int next = HitAngleExtension::GetNeighborByHitAngle(r, c, angle);
            if (next < 0) {
                return cells;
            }
            // Added before the limits are tested, so the cell that crosses one is still hit. A
            // walk through rows 5, 4 and 3 with firstVisibleRow 4 lists row 3 and stops there.
            cells.push_back(next);
            r = CellExtension::Row(next);
            c = CellExtension::Column(next);
            if (c < 0 || c > 9 || r < 1 || r < firstVisibleRow) {
                return cells;
            }
        }
    }
    default: throw ArgumentOutOfRangeError("angle");
    }
}

namespace {

FollowEvent Beam(BubbleComponent* component, BubbleColor kind) {
    auto* arrow = dynamic_cast<DirectionArrowComponent*>(component);
    // The cast also gives nullptr for a null component, so one test covers both; an arrow of
    // another kind gets no beam from this operator.
    if (FollowSession() == nullptr || arrow == nullptr || arrow->ColorType != kind) {
        return {};
    }
    // Taken now: by the time the beam fires the arrow is off the field and may be back in its pool.
    const HitAngle angle = arrow->Angle;
    const int row = arrow->Row();
    const int column = arrow->Column();
    return FollowEvent([angle, row, column](LoopTransaction& transaction) {
        BubbleTable* table = FieldContext::CurrentTable();
        if (FollowSession() == nullptr || table == nullptr) {
            return;
        }
        // FirstVisibleRow is read as the beam fires, so a diagonal ends by the view of that
        // moment, not of the burst.
        for (int id : ArrowBeam::Cells(angle, row, column, table->FirstVisibleRow())) {
            if (BubbleComponent* bubble = table->GetBubble(id); bubble != nullptr) {
                transaction.CommitBoom(bubble, 0, Eliminate::SkillLightning);
            }
        }
    });
}

} // namespace

FollowEvent SwitchArrowFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    return Beam(component, BubbleColor::SWITCH_ARROW);
}

FollowEvent DirectionArrowFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    return Beam(component, BubbleColor::DirectionArrow);
}

} // namespace game
