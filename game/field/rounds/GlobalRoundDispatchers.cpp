/*
 * Lets the visible bubbles act in two round stages. Both dispatchers ask RoundPlay::Current for
 * the running play, walk its table with the same helper and pick out the bubbles that implement
 * the stage's interface. The calls are made directly during Dispatch, and the answer is already
 * completed, so neither holds up its stage.
 */
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/rounds/GlobalRoundEffectDispatcher.h"
#include "game/field/rounds/GlobalRoundReadyDispatcher.h"
#include "game/field/rounds/IRoundEffectTarget.h"
#include "game/field/rounds/IRoundHitter.h"
#include "game/field/rounds/RoundPlay.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"

namespace game {
namespace {

// Visible rows top to bottom, slots in column order. The row count is read again at every row,
// since a bubble acting here may change the field.
template <typename Fn>
void ForEachVisibleBubble(BubbleTable& table, Fn&& fn) {
    const int first = table.FirstVisibleRow();
    for (int row = first; row < table.Count(); ++row) {
        // The row is tested again at each slot as well. If the table has 12 rows and the bubble in
        // row 11, column 3 removes the last one, 11 < 11 fails and column 4 is not read.
        for (int column = 0; column < RowData::Count && row < table.Count(); ++column) {
            if (BubbleComponent* bubble = table.GetBubble(row, column)) {
                fn(*bubble);
            }
        }
    }
}

} // namespace

// Session and table may still be null when the manager reports a play, so callers test the result
// as a bool, which requires both.
RoundPlay RoundPlay::Current() {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !manager->TheSessionPlaying()) {
        return {};
    }
    return {GameManager::Session(), FieldContext::CurrentTable()};
}

SemaphorePtr GlobalRoundReadyDispatcher::Dispatch(RoundLifecycle) {
    RoundPlay play = RoundPlay::Current();
    // Fetched once, so every hitter of this stage writes to the same transaction; without one no
    // bubble is called.
    LoopTransaction* transaction = FieldContext::CurrentTransaction();
    if (play && transaction != nullptr) {
        ForEachVisibleBubble(*play.table, [&](BubbleComponent& bubble) {
            if (auto* hitter = dynamic_cast<IRoundHitter*>(&bubble)) {
                hitter->OnRoundHit(*transaction, *play.table);
            }
        });
    }
    return CompletedSemaphore::Instance();
}

SemaphorePtr GlobalRoundEffectDispatcher::Dispatch(RoundLifecycle) {
    if (RoundPlay play = RoundPlay::Current()) {
        ForEachVisibleBubble(*play.table, [&](BubbleComponent& bubble) {
            if (auto* target = dynamic_cast<IRoundEffectTarget*>(&bubble)) {
                target->OnRoundPlayEffect(*play.session, *play.table);
            }
        });
    }
    return CompletedSemaphore::Instance();
}

} // namespace game
