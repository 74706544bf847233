/*
 * Worker threads take callables from one queue in the order they were added, with the queue, flags
 * and counters guarded by a single mutex. Run waits on m_ready for work it may start and signals
 * m_progress after each piece, which wakes WaitForProgress and RunHeldWork. In lock-step m_open
 * stays false outside RunHeldWork, so queued work waits there.
 */
#include "engine/core/ThreadPool.h"

#include <algorithm>

namespace engine {

ThreadPool::ThreadPool(std::size_t threads) {
    threads = std::max<std::size_t>(threads, 1);
    for (std::size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { Run(); });
    }
}

// Work still queued runs before the join returns, even in lock-step, since m_stopping lets workers
// past a closed m_open.
ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (auto& thread : m_threads) {
        thread.join();
    }
}

void ThreadPool::Enqueue(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_ready.notify_one();
}

namespace {
thread_local bool t_onWorker = false;
} // namespace

bool ThreadPool::OnWorker() noexcept { return t_onWorker; }

ThreadPool& ThreadPool::Shared() {
    // A reported count of 0 (unknown) gives 2 workers, and 16 gives 4.
    static ThreadPool pool(std::clamp<unsigned>(std::thread::hardware_concurrency(), 2, 4));
    return pool;
}

bool ThreadPool::Idle() {
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && m_running == 0;
}

bool ThreadPool::WaitForProgress(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(m_mutex);
    auto idle = [this] { return m_queue.empty() && m_running == 0; };
    // Comparing with the count seen on entry ignores spurious wake-ups and still notices work that
    // ended before this thread woke.
    const std::uint64_t seen = m_finished;
    m_progress.wait_for(lock, timeout, [&] { return idle() || m_finished != seen; });
    return idle();
}

void ThreadPool::SetLockstep(bool on) {
    {
        std::lock_guard lock(m_mutex);
        m_lockstep = on;
        m_open = !on;
    }
    m_ready.notify_all();
}

bool ThreadPool::Lockstep() {
    std::lock_guard lock(m_mutex);
    return m_lockstep;
}

void ThreadPool::RunHeldWork(std::chrono::steady_clock::duration limit) {
    std::unique_lock lock(m_mutex);
    // Most frames hold nothing: the workers are not woken for them.
    if (!m_lockstep || (m_queue.empty() && m_running == 0)) {
        return;
    }
    m_open = true;
    m_ready.notify_all();
    m_progress.wait_for(lock, limit, [this] { return m_queue.empty() && m_running == 0; });
    // Closes after a time-out too: work already running goes on, while the rest of the queue waits
    // for the next call.
    m_open = false;
}

void ThreadPool::Run() {
    DispatchContext::SetCurrent(nullptr);
    t_onWorker = true;
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopping || (m_open && !m_queue.empty()); });
            // An empty queue here means the pool is stopping, as the wait lets nothing else
            // through without work.
            if (m_queue.empty()) {
                return;
            }
            work = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_running;
        }
        work();
        // What the callable holds is destroyed outside the lock, so its destructors may enqueue,
        // and before m_running drops, so the pool is not idle until they end.
        work = nullptr;
        {
            std::lock_guard lock(m_mutex);
            --m_running;
            ++m_finished;
        }
        m_progress.notify_all();
    }
}

} // namespace engine
