/*
 * Implements the parts semaphores share: a list of continuations that run once, the co_await
 * adapter and Listen.
 */
#include "game/foundation/signals/Semaphore.h"

#include <exception>
#include <utility>

namespace game {

namespace detail {

void Continuations::Add(std::function<void()> continuation) {
    if (continuation) {
        m_list.push_back(std::move(continuation));
    }
}

void Continuations::Run() {
    if (m_list.empty()) {
        return;
    }
    std::vector<std::function<void()>> running;
    // Emptied before running, so a continuation may add new ones for the next Run, and a nested
    // Run does not repeat these.
    running.swap(m_list);
    std::exception_ptr first;
    for (auto& continuation : running) {
        try {
            continuation();
        } catch (...) {
            // One failing continuation does not stop the others; the first exception is rethrown
            // after all have run.
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

bool SemaphoreAwaiter::await_ready() const { return semaphore->GetAwaiter().IsCompleted(); }

void SemaphoreAwaiter::await_suspend(std::coroutine_handle<> continuation) const {
    // The coroutine resumes inside whichever call completes the semaphore.
    semaphore->GetAwaiter().OnCompleted([continuation] { continuation.resume(); });
}

void SemaphoreAwaiter::await_resume() const { semaphore->GetAwaiter().GetResult(); }

} // namespace detail

void Semaphore::Listen(std::function<void()> action) {
    if (!action) {
        return;
    }
    // An already completed semaphore may never run its continuations again, so the action runs
    // here, within the call.
    if (IsCompleted()) {
        action();
    } else {
        OnCompleted(std::move(action));
    }
}

} // namespace game
