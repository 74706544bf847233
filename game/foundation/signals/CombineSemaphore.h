#pragma once

#include "game/foundation/signals/Semaphore.h"

#include <memory>

namespace game {

/// Completes when every semaphore combined into it has completed; a new one is complete.
/// Its continuation runs once, at the first moment the count of pending semaphores reaches 0.
class CombineSemaphore : public Semaphore {
public:
    CombineSemaphore();

    bool IsCompleted() const override { return _semaphores <= 0; }
    /// An empty continuation changes nothing.
    void OnCompleted(std::function<void()> continuation) override { _action.Add(std::move(continuation)); }

    /// Expects one more semaphore and listens to it: one already complete counts off at once.
    /// Safe when this semaphore goes first: the late completion is then ignored.
    void Combine(Semaphore& s);
    void Combine(const SemaphorePtr& s) { Combine(*s); }

private:
    void OnOneCompleted();

    int _semaphores = 0;
    detail::Continuations _action;
    std::shared_ptr<CombineSemaphore*> m_self; // the listeners reach this semaphore through it
};

} // namespace game
