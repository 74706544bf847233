/*
 * Turns every arrow bubble in the visible rows when its stage comes, through one shared instance.
 * It acts only during a running play, and its answer is already completed, so the stage doesn't
 * wait for it.
 */
#include "game/field/rounds/SwitchArrowDispatcher.h"

#include "engine/core/ResetRegistry.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/ISwitchArrow.h"
#include "game/field/rounds/RoundPlay.h"
#include "game/foundation/signals/CompletedSemaphore.h"

namespace game {

SwitchArrowDispatcher& SwitchArrowDispatcher::Instance() {
    static SwitchArrowDispatcher instance;
    // Registered with the round manager, so it resets itself: its users went with their play.
    static const engine::ResetOnce reset{"game::SwitchArrowDispatcher", [] { instance.Reset(); }};
    return instance;
}

SemaphorePtr SwitchArrowDispatcher::Dispatch(RoundLifecycle) {
    if (RoundPlay play = RoundPlay::Current()) {
        BubbleTable& table = *play.table;
        const int first = table.FirstVisibleRow();
        // Goes from the bottom row up, reading the row count only once, at the start.
        for (int row = table.Count() - 1; row >= first; --row) {
            for (int column = 0; column < RowData::Count; ++column) {
                // An empty slot gives a null pointer, which the cast passes on as null, so one
                // test covers both no bubble and no arrow.
                if (auto* arrow = dynamic_cast<ISwitchArrow*>(table.GetBubble(row, column))) {
                    arrow->SwitchAngle();
                }
            }
        }
    }
    return CompletedSemaphore::Instance();
}

} // namespace game
