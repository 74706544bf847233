#pragma once

#include "engine/core/Dispatch.h"
#include "engine/core/Task.h"

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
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
    /// True on a worker thread of any pool.
    static bool OnWorker() noexcept;
    /// No work queued and none running (a shutdown waits for this before tearing down).
    bool Idle();
    /// Blocks until a piece of work ends or `timeout` passes; returns at once when the pool is idle.
    /// True when the pool is idle on return.
    bool WaitForProgress(std::chrono::steady_clock::duration timeout);

    /// Lock-step (a headless run): queued work starts only inside RunHeldWork, which the frame loop
    /// calls between frames, so what the workers hand back lands on the same frame in every run.
    void SetLockstep(bool on);
    bool Lockstep();
    /// Lets the held work (and what it queues) run, and returns once the pool is idle or `limit`
    /// of real time has passed (work stuck on something must not stop the frames for good).
    void RunHeldWork(std::chrono::steady_clock::duration limit = std::chrono::seconds(60));

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_progress;
    std::uint64_t m_finished = 0; ///< pieces of work ended, so a waiter sees any end since it looked
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    bool m_lockstep = false;
    bool m_open = true; ///< workers may start queued work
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

/// One awaited piece of pool work. Shared by the pool task and the awaitable, so the task never touches
/// the awaiting frame's memory; the state tells the task whether that frame may still be resumed.
template <typename Fn>
struct PoolJob {
    using Result = std::invoke_result_t<Fn&>;
    enum class State { Queued, Running, Finished, Resumed, Abandoned };

    explicit PoolJob(Fn work) : fn(std::in_place, std::move(work)) {}

    /// The task's next step from `from`; false when the awaiter let go meanwhile.
    bool Advance(State from, State to) {
        std::lock_guard lock(mutex);
        if (state != from) {
            return false;
        }
        state = to;
        return true;
    }
    void Finish() {
        {
            std::lock_guard lock(mutex);
            if (state == State::Running) {
                state = State::Finished;
            }
        }
        changed.notify_all();
    }
    /// The awaiting frame is going. Work not started is skipped and a resumption not yet run is dropped;
    /// work running is waited for, as what it reads may belong to the frame. The work's callable ends
    /// here, on the frame's thread, as it would have without the pool.
    void Abandon() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return state != State::Running; });
        if (state != State::Resumed) {
            state = State::Abandoned;
            fn.reset();
        }
    }

    std::optional<Fn> fn; ///< ends with the last owner: the awaiting side, never the worker's own task
    PoolResult<Result> result;
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Queued;
};
} // namespace detail

/// Awaitable: runs `fn` on a worker and resumes the awaiting code on the context it awaited from
/// (inline on the worker when there was none). What fn throws is rethrown at the await. When that
/// context has gone by the end of the work, the awaiting code is not resumed. Destroying the awaiting
/// frame while suspended skips work not yet started and waits for work running.
template <typename Fn>
class PoolAwaitable {
    using Job = detail::PoolJob<Fn>;
    using State = typename Job::State;

public:
    using Result = typename Job::Result;

    explicit PoolAwaitable(Fn fn, ThreadPool& pool) : m_job(std::make_shared<Job>(std::move(fn))), m_pool(&pool) {}
    PoolAwaitable(PoolAwaitable&&) noexcept = default;
    PoolAwaitable& operator=(PoolAwaitable&&) = delete;
    ~PoolAwaitable() {
        if (m_job && m_suspended) {
            m_job->Abandon();
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> continuation) {
        DispatchContext* context = DispatchContext::Current();
        const std::uint64_t serial = context != nullptr ? context->Serial() : 0;
        m_suspended = true;
        m_pool->Enqueue([job = m_job, continuation, context, serial]() mutable {
            if (!job->Advance(State::Queued, State::Running)) {
                return;
            }
            try {
                if constexpr (std::is_void_v<Result>) {
                    (*job->fn)();
                } else {
                    job->result.value.emplace((*job->fn)());
                }
            } catch (...) {
                job->error = std::current_exception();
            }
            job->Finish();
            // The task hands its share to the resumption: what the work's callable holds must not end
            // on the worker (it may own the very pool this runs on).
            auto resume = [resumption = std::make_shared<Resumption>(std::move(job), continuation)] {
                resumption->Run();
            };
            if (context != nullptr) {
                DispatchContext::PostIfAlive(context, serial, std::move(resume));
            } else {
                resume();
            }
        });
    }
    Result await_resume() {
        if (m_job->error) {
            std::rethrow_exception(m_job->error);
        }
        return m_job->result.Take();
    }

private:
    /// Resumes the awaiting frame once; one that never runs (its context went first, or was torn
    /// down with it queued) ends the frame if it is a forgotten task's, which nothing else would.
    struct Resumption {
        Resumption(std::shared_ptr<Job> finished, std::coroutine_handle<> frame)
            : job(std::move(finished)), continuation(frame) {}
        Resumption(const Resumption&) = delete;
        Resumption& operator=(const Resumption&) = delete;
        ~Resumption() {
            if (job->Advance(State::Finished, State::Abandoned)) {
                detail::EndIfForgotten(continuation);
            }
        }
        void Run() {
            if (job->Advance(State::Finished, State::Resumed)) {
                continuation.resume();
            }
        }
        std::shared_ptr<Job> job;
        std::coroutine_handle<> continuation;
    };

    std::shared_ptr<Job> m_job;
    ThreadPool* m_pool;
    bool m_suspended = false;
};

/// In a coroutine pass a named callable (`auto work = [...] {...}; co_await RunOnPool(std::move(work));`):
/// GCC 12 destroys a lambda temporary of a co_await operand twice (see WaitUntil).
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
