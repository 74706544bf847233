#include "runtime/async/AsyncLatch.h"

namespace runtime {

void AsyncLatch::Set() {
    std::vector<Waiter> waiters;
    {
        std::lock_guard lock(m_mutex);
        if (m_isSet) {
            return;
        }
        m_isSet = true;
        waiters.swap(m_waiters);
    }
    m_set.notify_all();
    // Posted even when the waiter's context is the caller's: the setter is usually in the middle of
    // its own state change, and a waiter resumed inside it could re-enter that state.
    for (const auto& waiter : waiters) {
        if (waiter.context != nullptr) {
            auto continuation = waiter.continuation;
            waiter.context->Post([continuation] { continuation.resume(); });
        } else {
            waiter.continuation.resume();
        }
    }
}

bool AsyncLatch::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_isSet;
}

void AsyncLatch::Wait() const {
    std::unique_lock lock(m_mutex);
    m_set.wait(lock, [this] { return m_isSet; });
}

bool AsyncLatch::Awaiter::await_suspend(std::coroutine_handle<> continuation) {
    std::lock_guard lock(m_latch.m_mutex);
    if (m_latch.m_isSet) {
        return false;
    }
    m_latch.m_waiters.push_back({continuation, engine::DispatchContext::Current()});
    return true;
}

} // namespace runtime
