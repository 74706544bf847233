#include "engine/core/Dispatch.h"

#include "engine/core/Task.h"

#include <atomic>
#include <chrono>
#include <unordered_map>

namespace engine {

namespace {
thread_local DispatchContext* t_current = nullptr;
std::atomic<int> g_nextThreadId{1};
thread_local int t_threadId = 0;
std::atomic<std::uint64_t> g_nextSerial{1};

/// The living contexts by address, with their serials.
struct LiveContexts {
    std::mutex mutex;
    std::unordered_map<const DispatchContext*, std::uint64_t> serials;
};
LiveContexts& Live() {
    // Never destroyed: workers still post while static objects are torn down at exit.
    static LiveContexts* const live = new LiveContexts;
    return *live;
}
} // namespace

DispatchContext::DispatchContext() : m_serial(g_nextSerial.fetch_add(1)) {
    LiveContexts& live = Live();
    std::lock_guard lock(live.mutex);
    live.serials[this] = m_serial;
}

DispatchContext::~DispatchContext() { Retire(); }

void DispatchContext::Retire() noexcept {
    LiveContexts& live = Live();
    std::lock_guard lock(live.mutex);
    live.serials.erase(this);
}

bool DispatchContext::PostIfAlive(DispatchContext* context, std::uint64_t serial, std::function<void()> work) {
    if (context == nullptr) {
        return false;
    }
    LiveContexts& live = Live();
    // Held while posting, so the context cannot finish retiring under the post.
    std::lock_guard lock(live.mutex);
    auto it = live.serials.find(context);
    if (it == live.serials.end() || it->second != serial) {
        return false;
    }
    context->Post(std::move(work));
    return true;
}

DispatchContext* DispatchContext::Current() noexcept { return t_current; }
void DispatchContext::SetCurrent(DispatchContext* context) noexcept { t_current = context; }

ScopedDispatchContext::ScopedDispatchContext(DispatchContext* context) noexcept : m_previous(t_current) {
    t_current = context;
}
ScopedDispatchContext::~ScopedDispatchContext() { t_current = m_previous; }

MainThreadQueue::~MainThreadQueue() {
    Retire();
    // Forgotten tasks whose resumption a worker found no context for end here, off the workers.
    // Those parked on this queue end as its pending work goes.
    detail::EndSetAsideForgotten();
}

void MainThreadQueue::Post(std::function<void()> work) {
    // Notify under the lock: once the work is visible the queue may be drained and destroyed.
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
    m_posted.notify_all();
}

std::size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_queue);
    }
    std::size_t ran = 0;
    for (auto& work : batch) {
        if (work) {
            work();
        }
        ++ran;
    }
    return ran;
}

std::size_t MainThreadQueue::DrainUntilIdle(std::size_t maxRounds) {
    std::size_t total = 0;
    for (std::size_t round = 0; round < maxRounds; ++round) {
        std::size_t ran = Drain();
        if (ran == 0) {
            break;
        }
        total += ran;
    }
    return total;
}

bool MainThreadQueue::DrainUntil(const std::function<bool()>& done, std::size_t maxWaits) {
    for (std::size_t i = 0; i < maxWaits; ++i) {
        Drain();
        if (done()) {
            return true;
        }
        std::unique_lock lock(m_mutex);
        // The timeout only guards against a predicate that turns true without a post.
        m_posted.wait_for(lock, std::chrono::milliseconds(50), [this] { return !m_queue.empty(); });
    }
    return done();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

int CurrentThreadId() noexcept {
    if (t_threadId == 0) {
        t_threadId = g_nextThreadId.fetch_add(1);
    }
    return t_threadId;
}

} // namespace engine
