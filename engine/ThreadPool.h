#pragma once

#include "engine/Dispatch.h"
#include "engine/Task.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <coroutine>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

/// A small pool of worker threads. Workers have no dispatch context.
class ThreadPool {
public:
    explicit ThreadPool(std::size_t threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void Enqueue(std::function<void()> work);

    /// The process-wide pool worker tasks run on.
    static ThreadPool& Shared();
    /// No work queued and none running (a shutdown waits for this before tearing down).
    bool Idle();
    /// Blocks until a piece of work ends or `timeout` passes; returns at once when the pool is idle.
    /// True when the pool is idle on return.
    bool WaitForProgress(std::chrono::steady_clock::duration timeout);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_progress;
    std::uint64_t m_finished = 0; ///< pieces of work ended, so a waiter sees any end since it looked
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    int m_running = 0;
};

namespace detail {
template <typename T>
struct PoolResult {
    std::optional<T> value;
    T Take() { return std::move(*value); }
};
template <>
struct PoolResult<void> {
    void Take() {}
};
} // namespace detail

/// Awaitable: runs `fn` on a worker and resumes the awaiting code on the context it awaited from
/// (inline on the worker when there was none). What fn throws is rethrown at the await.
template <typename Fn>
class PoolAwaitable {
public:
    using Result = std::invoke_result_t<Fn&>;

    explicit PoolAwaitable(Fn fn, ThreadPool& pool) : m_fn(std::move(fn)), m_pool(&pool) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> continuation) {
        DispatchContext* context = DispatchContext::Current();
        m_pool->Enqueue([this, continuation, context] {
            try {
                if constexpr (std::is_void_v<Result>) {
                    m_fn();
                } else {
                    m_result.value.emplace(m_fn());
                }
            } catch (...) {
                m_error = std::current_exception();
            }
            if (context != nullptr) {
                context->Post([continuation] { continuation.resume(); });
            } else {
                continuation.resume();
            }
        });
    }
    Result await_resume() {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        return m_result.Take();
    }

private:
    Fn m_fn;
    ThreadPool* m_pool;
    detail::PoolResult<Result> m_result;
    std::exception_ptr m_error;
};

template <typename Fn>
PoolAwaitable<std::decay_t<Fn>> RunOnPool(Fn&& fn, ThreadPool& pool = ThreadPool::Shared()) {
    return PoolAwaitable<std::decay_t<Fn>>(std::forward<Fn>(fn), pool);
}

/// A task that runs `fn` on a worker; awaiting it resumes on the awaiting context.
template <typename Fn>
Task<std::invoke_result_t<std::decay_t<Fn>&>> RunAsync(Fn fn) {
    co_return co_await RunOnPool(std::move(fn));
}

} // namespace engine
