#pragma once

#include "game/foundation/signals/Semaphore.h"

#include <stdexcept>

namespace game {

/// Completes once every job counted with Increase has signalled, counting closed by StartWaiting.
/// Producers call Increase once per started job before the consumer calls StartWaiting.
class RuntimeSemaphore : public Semaphore {
public:
    RuntimeSemaphore() = default;

    bool IsCompleted() const override { return _startWaiting && _syncSemaphore >= _initSemaphore; }
    void OnCompleted(std::function<void()> continuation) override { _action.Add(std::move(continuation)); }

    /// Throws std::logic_error "Just can increase semaphore when not waiting" once waiting started.
    void Increase();
    /// Closes the count and returns this semaphore to be awaited. Runs no continuation itself: with
    /// every job done (or none counted) the await goes on at once.
    RuntimeSemaphore& StartWaiting() noexcept;
    /// Counts one finished job; once waiting and all have finished, runs the continuation and forgets it.
    void Sync();

private:
    int _initSemaphore = 0;
    int _syncSemaphore = 0;
    bool _startWaiting = false;
    detail::Continuations _action;
};

} // namespace game
