#pragma once

#include "engine/core/Dispatch.h"

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

/// Awaiting or reading a task that holds no coroutine.
class BrokenTask : public std::logic_error {
public:
    BrokenTask() : std::logic_error("the task holds no coroutine") {}
};

template <typename T = void>
class Task;

namespace detail {

/// Logs an exception that escaped a task nobody awaits.
void ReportDetachedTaskError(std::exception_ptr error) noexcept;

/// The frames of forgotten tasks (engine::Forget), which nobody else may destroy. Any thread.
void AdoptForgotten(void* frame);
void ForgottenEnded(void* frame) noexcept;
/// A resumption that can never run (its context went first): ends the frame when it is a forgotten
/// task's, so what it holds is freed; any other frame is left to its owner. On a pool worker the
/// frame is only set aside (what it holds may own that very pool), for EndSetAsideForgotten.
void EndIfForgotten(std::coroutine_handle<> frame) noexcept;
/// Ends the frames set aside on workers; a context's teardown calls it on its own thread.
void EndSetAsideForgotten() noexcept;

/// The awaiting side of a task: where to resume and on which context.
struct TaskWaiter {
    std::coroutine_handle<> continuation;
    DispatchContext* context = nullptr;
    std::uint64_t contextSerial = 0; ///< tells whether that context still lives when the task ends
};

class TaskPromiseBase {
public:
    // Sentinel states of m_state; any other value is a TaskWaiter*.
    static constexpr std::uintptr_t Running = 0;
    static constexpr std::uintptr_t Completed = 1;
    static constexpr std::uintptr_t Detached = 2;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            TaskPromiseBase& promise = self.promise();
            std::uintptr_t previous = promise.m_state.exchange(Completed, std::memory_order_acq_rel);
            if (previous == Detached) {
                if (promise.m_error) {
                    ReportDetachedTaskError(promise.m_error);
                }
                if (promise.m_forgotten) {
                    ForgottenEnded(self.address());
                }
                self.destroy();
                return std::noop_coroutine();
            }
            if (previous == Running) {
                return std::noop_coroutine();
            }
            auto* waiter = reinterpret_cast<TaskWaiter*>(previous);
            DispatchContext* here = DispatchContext::Current();
            if (waiter->context != nullptr && waiter->context != here) {
                auto continuation = waiter->continuation;
                // A context that has gone (its engine ended) drops the resumption: nothing may run there.
                DispatchContext::PostIfAlive(waiter->context, waiter->contextSerial,
                                             [continuation] { continuation.resume(); });
                return std::noop_coroutine();
            }
            // Same context: symmetric transfer, so chains of tasks do not grow the stack.
            return waiter->continuation;
        }
        void await_resume() const noexcept {}
    };

    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { m_error = std::current_exception(); }

    bool IsDone() const noexcept { return m_state.load(std::memory_order_acquire) == Completed; }

    /// Registers the waiter; false when the task already completed (resume at once).
    bool TryAwait(TaskWaiter* waiter) noexcept {
        std::uintptr_t expected = Running;
        return m_state.compare_exchange_strong(expected, reinterpret_cast<std::uintptr_t>(waiter),
                                               std::memory_order_acq_rel);
    }

    /// Called by the owner that lets go of an unfinished task; true when the frame must be destroyed now.
    bool Detach() noexcept {
        std::uintptr_t expected = Running;
        if (m_state.compare_exchange_strong(expected, Detached, std::memory_order_acq_rel)) {
            return false;
        }
        return expected == Completed;
    }

    /// Set before the detach of a forgotten task, which then owns itself through AdoptForgotten.
    void MarkForgotten() noexcept { m_forgotten = true; }

protected:
    std::atomic<std::uintptr_t> m_state{Running};
    std::exception_ptr m_error;
    bool m_forgotten = false;

    void RethrowIfFailed() const {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
    }
};

template <typename T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <typename Value>
    void return_value(Value&& value) {
        m_value.emplace(std::forward<Value>(value));
    }
    T& Result() & {
        RethrowIfFailed();
        return *m_value;
    }
    T&& Result() && {
        RethrowIfFailed();
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Result() const { RethrowIfFailed(); }
};

} // namespace detail

/// An eager asynchronous routine: it runs synchronously to its first incomplete await. Awaiting code
/// resumes on the dispatch context it awaited from. Destroying an unfinished task detaches it: the
/// frame finishes on its own and logs what it throws.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const noexcept { return static_cast<bool>(m_handle); }
    bool IsDone() const noexcept { return m_handle && m_handle.promise().IsDone(); }

    /// The result of a finished task; rethrows what it threw.
    decltype(auto) Result() & {
        if (!IsDone()) {
            throw BrokenTask();
        }
        return m_handle.promise().Result();
    }
    decltype(auto) Result() && {
        if (!IsDone()) {
            throw BrokenTask();
        }
        return std::move(m_handle.promise()).Result();
    }

    auto operator co_await() && noexcept { return Awaiter{m_handle}; }
    auto operator co_await() & noexcept { return Awaiter{m_handle}; }

    /// Lets go of the task without waiting; what it throws is logged.
    void Detach() noexcept { Release(); }

    /// Detach, for Forget: the frame is marked as nobody's, so a resumption that can never come
    /// (its engine ended under it) may end it.
    void DetachForgotten() noexcept {
        if (m_handle) {
            m_handle.promise().MarkForgotten();
            detail::AdoptForgotten(m_handle.address());
            if (m_handle.promise().Detach()) { // it ended meanwhile
                detail::ForgottenEnded(m_handle.address());
                m_handle.destroy();
            }
            m_handle = {};
        }
    }

private:
    struct Awaiter {
        Handle handle;
        detail::TaskWaiter waiter{};

        bool await_ready() const noexcept { return !handle || handle.promise().IsDone(); }
        bool await_suspend(std::coroutine_handle<> continuation) noexcept {
            waiter.continuation = continuation;
            waiter.context = DispatchContext::Current();
            waiter.contextSerial = waiter.context != nullptr ? waiter.context->Serial() : 0;
            return handle.promise().TryAwait(&waiter);
        }
        decltype(auto) await_resume() {
            if (!handle) {
                throw BrokenTask();
            }
            if constexpr (std::is_void_v<T>) {
                handle.promise().Result();
            } else {
                return std::move(handle.promise()).Result();
            }
        }
    };

    void Release() noexcept {
        if (m_handle) {
            if (m_handle.promise().Detach()) {
                m_handle.destroy();
            }
            m_handle = {};
        }
    }

    Handle m_handle;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
} // namespace detail

/// Fire and forget: the task runs on; an exception that escapes it is logged to the console.
template <typename T>
void Forget(Task<T> task) noexcept {
    if (task.IsDone()) {
        try {
            static_cast<void>(task.Result());
        } catch (...) {
            detail::ReportDetachedTaskError(std::current_exception());
        }
        return;
    }
    task.DetachForgotten();
}

/// A task that is already complete.
inline Task<void> CompletedTask() { co_return; }
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}

} // namespace engine
