#pragma once

#include "game/foundation/signals/Semaphore.h"

#include <memory>

namespace game {

/// Completes once a fixed number of signals has arrived.
class SyncSemaphore : public Semaphore {
public:
    /// Throws std::invalid_argument (no message) when n <= 0: callers with nothing to wait for
    /// return CompletedSemaphore::Instance() instead.
    static std::shared_ptr<SyncSemaphore> WaitingSemaphore(int n);

    /// Unchecked: 0 or less is complete at once.
    explicit SyncSemaphore(int initSemaphore) : _initSemaphore(initSemaphore) {}

    bool IsCompleted() const override { return _syncSemaphore >= _initSemaphore; }
    void OnCompleted(std::function<void()> continuation) override { _action.Add(std::move(continuation)); }

    /// Counts one signal; once the count reaches the expected number, runs the continuation and
    /// forgets it. Later signals run only continuations registered since.
    void Sync();
    /// Completes now when not complete yet; nothing otherwise.
    void ForceSyncAll();

    int Expected() const noexcept { return _initSemaphore; }
    int Count() const noexcept { return _syncSemaphore; }

private:
    int _initSemaphore;
    int _syncSemaphore = 0;
    detail::Continuations _action;
};

} // namespace game
