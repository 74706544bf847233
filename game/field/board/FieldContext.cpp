/*
 * Holds the current table for the field logic and finds the running cascade's default-chain
 * transaction, with Reset returning the table and a Session flag to their no-level state.
 */
#include "game/field/board/FieldContext.h"

#include "engine/core/ResetRegistry.h"
#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/hub/ILoopManager.h"

namespace game {

BubbleTable* FieldContext::s_currentTable = nullptr;

namespace {
const engine::ResetOnce s_reset{"FieldContext", [] { FieldContext::Reset(); }};
} // namespace

LoopTransaction* FieldContext::CurrentTransaction() {
    // No loop manager yet: no shot was fired, so no loop runs.
    if (ILoopManager::Current() == nullptr) {
        // Returning here means LoopManager::Instance() is reached only once a manager is current.
        return nullptr;
    }
    BubbleLoop& loop = LoopManager::Instance().CurrentLoop();
    return loop.IsStarted() ? &loop.DefaultChain().Transaction() : nullptr;
}

void FieldContext::Reset() noexcept {
    // This flag lives in Session, so clearing the table alone would leave IgnoredRows() at 1.
    Session::isIgnoreOneLine = false;
    s_currentTable = nullptr;
}

} // namespace game
