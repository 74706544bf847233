/*
 * Forwards cascade calls to the installed handlers; without one, commands do nothing and
 * LoopStartFalling answers 0.
 */
#include "game/foundation/LoopManager.h"

namespace game {

LoopManager& LoopManager::Instance() {
    // Built on the first call and shared afterwards, so handlers installed on it serve later
    // callers.
    static LoopManager manager;
    return manager;
}

void LoopManager::CancelLoopEvent() {
    if (CancelLoopEventHandler) {
        CancelLoopEventHandler();
    }
}

int LoopManager::LoopStartFalling() { return LoopStartFallingHandler ? LoopStartFallingHandler() : 0; }

void LoopManager::CommitFalling(bool fell) {
    if (CommitFallingHandler) {
        CommitFallingHandler(fell);
    }
}

void LoopManager::AddDataModifier(int modifier) {
    if (AddDataModifierHandler) {
        AddDataModifierHandler(modifier);
    }
}

} // namespace game
