#pragma once

#include "engine/core/Task.h"

#include <coroutine>

namespace engine {

/// A checkpoint of a `Task<void>` that ends when what it works for has gone: `co_await
/// TaskCheckpoint(goOn)` goes on at once while `goOn` holds, else the task ends there as a
/// `co_return` would: its awaiter resumes, and a forgotten task's frame goes at once. Only the
/// order differs for an awaited task: its locals go when its owner lets it go.
class [[nodiscard]] TaskCheckpoint {
public:
    explicit TaskCheckpoint(bool goOn) noexcept : m_goOn(goOn) {}

    bool await_ready() const noexcept { return m_goOn; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<detail::TaskPromise<void>> self) noexcept {
        // The final suspension's hand-over, from here: nothing resumes this frame again.
        return detail::TaskPromiseBase::FinalAwaiter{}.await_suspend(self);
    }
    void await_resume() const noexcept {}

private:
    bool m_goOn;
};

} // namespace engine
