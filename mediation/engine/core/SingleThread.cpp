/*
 * Runs queued actions on one worker thread, and keeps one shared worker for event sending.
 * QueueTask appends under the list's lock and then signals under the monitor; the worker waits on
 * the monitor, takes the whole list at once and runs it in order with no lock held. An action that
 * throws ends the worker for good.
 */
#include "mediation/engine/core/SingleThread.h"

#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"

#include <exception>
#include <memory>
#include <utility>

namespace OrvanMediation {

SingleThread::SingleThread(bool needAttachCurrentThread) : m_needAttachCurrentThread(needAttachCurrentThread) {}

// The stop flag is tested between batches, so actions already taken by the worker still run before
// the join returns, and those left in the list are dropped. An action must not destroy its own
// SingleThread, because the join would then be on the calling thread.
SingleThread::~SingleThread() {
    {
        std::lock_guard monitor(m_monitor);
        m_stop = true;
    }
    m_wake.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::string SingleThread::Name() const {
    std::lock_guard lock(m_eventsLock);
    return m_name;
}

void SingleThread::SetName(std::string name) {
    std::lock_guard lock(m_eventsLock);
    m_name = std::move(name);
}

void SingleThread::Start() {
    // A worker that ended on an error stays joinable until the destructor, so Start does not
    // replace it.
    if (_thread.joinable()) {
        return;
    }
    // Set before the thread exists; set afterwards, it could overwrite the false of a worker that
    // has already ended.
    m_running.store(true);
    _thread = std::thread([this] { Work(); });
}

void SingleThread::QueueTask(std::function<void()> action) {
    {
        std::lock_guard lock(m_eventsLock);
        _eventsQueue.push_back(std::move(action));
        _eventsQueueEmpty.store(false);
    }
    // Taken so that a wake-up between the worker's test and its wait is not lost.
    std::lock_guard monitor(m_monitor);
    m_wake.notify_one();
}

void SingleThread::Work() {
    (void)m_needAttachCurrentThread; // no Android runtime to attach to in process
    for (;;) {
        {
            std::unique_lock monitor(m_monitor);
            m_wake.wait(monitor, [this] { return m_stop || !_eventsQueueEmpty.load(); });
            if (m_stop) {
                break;
            }
        }
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(m_eventsLock);
            // Swapping keeps the lock short and lets an action queue another one without deadlock;
            // the new action runs in the next batch. The flag changes under the same lock, so it
            // cannot hide an action added after the swap.
            batch.swap(_eventsQueue);
            _eventsQueueEmpty.store(true);
        }
        try {
            for (auto& action : batch) {
                if (action) {
                    action();
                }
            }
        } catch (const std::exception& error) {
            engine::Console::LogError(std::string("SingleThread: an action failed, the thread ends: ") + error.what());
            break;
        } catch (...) {
            engine::Console::LogError("SingleThread: an action failed, the thread ends.");
            break;
        }
    }
    m_running.store(false);
}

namespace {

// Guards the pointer below, so two first callers cannot make two threads.
std::mutex g_handlerLock;
std::unique_ptr<SingleThread> g_singleThread;
std::atomic<std::int32_t> g_nextGeneratedId{-1};

const engine::ResetOnce resetOnce{"OrvanMediation::EventSendHandler", [] { EventSendHandler::ResetForTests(); }};

} // namespace

void EventSendHandler::QueueTask(std::function<void()> action) {
    SingleThread* thread = nullptr;
    {
        std::lock_guard lock(g_handlerLock);
        if (!g_singleThread) {
            g_singleThread = std::make_unique<SingleThread>(true);
            g_singleThread->SetName("EventSendThread");
            g_singleThread->Start();
        }
        thread = g_singleThread.get();
    }
    thread->QueueTask(std::move(action));
}

SingleThread* EventSendHandler::Thread() noexcept {
    std::lock_guard lock(g_handlerLock);
    return g_singleThread.get();
}

// Pre-increment on the atomic gives each caller its own number: 0, then 1, and so on.
std::int32_t EventSendHandler::IdGenerator::IncreaseAndGetId() noexcept { return ++g_nextGeneratedId; }

void EventSendHandler::ResetForTests() {
    std::unique_ptr<SingleThread> thread;
    {
        std::lock_guard lock(g_handlerLock);
        thread = std::move(g_singleThread);
    }
    // Joins outside the handler lock, since an action still running may call
    // EventSendHandler::QueueTask, which needs that lock.
    thread.reset();
    g_nextGeneratedId.store(-1);
}

} // namespace OrvanMediation
