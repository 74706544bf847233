#include "game/foundation/signals/AsyncSemaphore.h"

#include "engine/core/ProcessState.h"

namespace game {

std::vector<std::shared_ptr<AsyncSemaphore>>& AsyncSemaphore::AsyncSemaphores() {
    // An idle semaphore left by one test would be handed to the next one.
    static engine::ProcessState<std::vector<std::shared_ptr<AsyncSemaphore>>> pool{"game::AsyncSemaphore::Pool"};
    return *pool;
}

std::shared_ptr<AsyncSemaphore> AsyncSemaphore::Await() {
    auto& pool = AsyncSemaphores();
    std::shared_ptr<AsyncSemaphore> semaphore;
    if (!pool.empty()) {
        semaphore = std::move(pool.back());
        pool.pop_back();
    } else {
        semaphore = std::make_shared<AsyncSemaphore>();
    }
    semaphore->m_pooled = false;
    semaphore->m_isCompleted = false;
    return semaphore;
}

void AsyncSemaphore::Notify() {
    m_isCompleted = true;
    _action.Run();
}

void AsyncSemaphore::NotifyAndRecycle() {
    // Held across the continuation, which may drop the last other reference.
    std::shared_ptr<AsyncSemaphore> self = std::static_pointer_cast<AsyncSemaphore>(weak_from_this().lock());
    Notify();
    auto& pool = AsyncSemaphores();
    // A semaphore recycled twice goes into the pool once; one not held by a shared_ptr is not pooled.
    if (self && !m_pooled && static_cast<int>(pool.size()) < PoolSize) {
        m_pooled = true;
        _action.Clear();
        pool.push_back(std::move(self));
    }
}

int AsyncSemaphore::PooledCount() noexcept { return static_cast<int>(AsyncSemaphores().size()); }

} // namespace game
