#pragma once

#include "engine/core/Dispatch.h"

#include <condition_variable>
#include <coroutine>
#include <mutex>
#include <vector>

namespace runtime {

/// A one-shot signal many may wait for: coroutines (each resumed on the dispatch context it awaited
/// from) and blocking threads. Set may be called from any thread, once; later calls do nothing.
/// Held through std::shared_ptr by the setter and every waiter, so neither outlives it.
class AsyncLatch {
public:
    void Set();
    bool IsSet() const;
    /// Blocks the calling thread until Set. Never call on the thread that must call Set.
    void Wait() const;

    class Awaiter {
    public:
        explicit Awaiter(AsyncLatch& latch) noexcept : m_latch(latch) {}
        bool await_ready() const { return m_latch.IsSet(); }
        bool await_suspend(std::coroutine_handle<> continuation);
        void await_resume() const noexcept {}

    private:
        AsyncLatch& m_latch;
    };

    Awaiter operator co_await() noexcept { return Awaiter(*this); }

private:
    struct Waiter {
        std::coroutine_handle<> continuation;
        engine::DispatchContext* context;
    };

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_set;
    bool m_isSet = false;
    std::vector<Waiter> m_waiters;
};

} // namespace runtime
