/*
 * Counts signals up to a fixed number, then runs the registered continuations.
 */
#include "game/foundation/signals/SyncSemaphore.h"

#include <stdexcept>

namespace game {

std::shared_ptr<SyncSemaphore> SyncSemaphore::WaitingSemaphore(int n) {
    if (n <= 0) {
        throw std::invalid_argument("");
    }
    return std::make_shared<SyncSemaphore>(n);
}

void SyncSemaphore::Sync() {
    ++_syncSemaphore;
    if (_syncSemaphore < _initSemaphore) {
        return;
    }
    _action.Run();
}

void SyncSemaphore::ForceSyncAll() {
    if (IsCompleted()) {
        return;
    }
    // Raising the count first lets the continuations see IsCompleted as true when they run.
    _syncSemaphore = _initSemaphore;
    _action.Run();
}

} // namespace game
