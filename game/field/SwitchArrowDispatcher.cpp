/*
 * Turns every arrow bubble in the visible rows of the current play, whatever the stage passed in.
 * The work is done before Dispatch returns, so the semaphore it answers is already complete, also
 * when there is no play.
 */
#include "game/field/SwitchArrowDispatcher.h"

#include "game/field/BubbleComponent.h"
#include "game/field/BubbleTable.h"
#include "game/field/CompletedSemaphore.h"
#include "game/field/ISwitchArrow.h"
#include "game/field/RoundPlay.h"

namespace game {

SwitchArrowDispatcher& SwitchArrowDispatcher::Instance() {
    static SwitchArrowDispatcher instance;
    return instance;
}

SemaphorePtr SwitchArrowDispatcher::Dispatch(RoundLifecycle) {
    if (RoundPlay play = RoundPlay::Current()) {
        BubbleTable& table = *play.table;
        const int first = table.FirstVisibleRow();
        for (int row = table.Count() - 1; row >= first; --row) {
            for (int column = 0; column < RowData::Count; ++column) {
                // The cast gives nullptr for an empty cell as well as for a bubble of another
                // kind.
                if (auto* arrow = dynamic_cast<ISwitchArrow*>(table.GetBubble(row, column))) {
                    arrow->SwitchAngle();
                }
            }
        }
    }
    return CompletedSemaphore::Instance();
}

} // namespace game
