#pragma once

#include "game/foundation/signals/Semaphore.h"

#include <memory>
#include <vector>

namespace game {

/// Completes when notified. Await hands out pooled ones; NotifyAndRecycle gives one back.
class AsyncSemaphore : public Semaphore {
public:
    static constexpr int PoolSize = 3;

    /// A pooled semaphore when one is idle, else a new one; either way not completed.
    static std::shared_ptr<AsyncSemaphore> Await();

    AsyncSemaphore() = default;

    bool IsCompleted() const override { return m_isCompleted; }
    void SetCompleted(bool completed) override { m_isCompleted = completed; }
    void OnCompleted(std::function<void()> continuation) override { _action.Add(std::move(continuation)); }

    /// Marks it completed, runs the continuation and forgets it. Not pooled.
    void Notify();
    /// As Notify, then back into the pool while it holds 2 or fewer. Do not touch the semaphore
    /// afterwards: Await may hand it to someone else.
    void NotifyAndRecycle();

    static int PooledCount() noexcept;

private:
    static std::vector<std::shared_ptr<AsyncSemaphore>>& AsyncSemaphores();

    bool m_isCompleted = false;
    bool m_pooled = false;
    detail::Continuations _action;
};

using AsyncSemaphorePtr = std::shared_ptr<AsyncSemaphore>;

} // namespace game
