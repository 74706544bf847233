/*
 * Matches finished jobs against started ones and runs the continuations once counting is closed.
 */
#include "game/foundation/signals/RuntimeSemaphore.h"

namespace game {

void RuntimeSemaphore::Increase() {
    if (_startWaiting) {
        throw std::logic_error("Just can increase semaphore when not waiting");
    }
    ++_initSemaphore;
}

RuntimeSemaphore& RuntimeSemaphore::StartWaiting() noexcept {
    _startWaiting = true;
    return *this;
}

void RuntimeSemaphore::Sync() {
    ++_syncSemaphore;
    // With 2 jobs counted, a Sync before StartWaiting only raises the tally; the second one,
    // coming after it, runs the continuations.
    if (IsCompleted()) {
        _action.Run();
    }
}

} // namespace game
