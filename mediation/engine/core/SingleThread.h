#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OrvanMediation {

/// One background thread that runs queued actions in order. Nothing in the library posts to it,
/// so its thread is never started by the game. Any thread may queue.
class SingleThread {
public:
    /// `needAttachCurrentThread`: the worker attaches itself to the Android runtime first (the
    /// in-process bridge needs no attach, so here it is only kept).
    explicit SingleThread(bool needAttachCurrentThread);
    /// Stops the worker after the action it runs, dropping what is still queued.
    ~SingleThread();
    SingleThread(const SingleThread&) = delete;
    SingleThread& operator=(const SingleThread&) = delete;

    std::string Name() const;
    void SetName(std::string name);
    /// Starts the worker; a second call does nothing.
    void Start();
    /// Appends the action and wakes the worker. An empty action is skipped when its turn comes.
    void QueueTask(std::function<void()> action);
    /// False once an action raised an error (that ends the worker) or before Start.
    bool Running() const noexcept { return m_running.load(); }

private:
    void Work();

    const bool m_needAttachCurrentThread;
    mutable std::mutex m_eventsLock; ///< the list's lock
    std::vector<std::function<void()>> _eventsQueue;
    std::atomic<bool> _eventsQueueEmpty{true};
    std::mutex m_monitor; ///< the object's monitor: the worker waits on it
    std::condition_variable m_wake;
    bool m_stop = false; ///< guarded by m_monitor
    std::atomic<bool> m_running{false};
    std::string m_name;
    std::thread _thread;
};

/// The library's event-sending thread "EventSendThread", made and started on first use.
class EventSendHandler {
public:
    static void QueueTask(std::function<void()> action);
    /// The sending thread, when first use has made it.
    static SingleThread* Thread() noexcept;

    class IdGenerator {
    public:
        /// Atomically raises the counter (which starts at -1) and answers the new value; the first id is 0.
        static std::int32_t IncreaseAndGetId() noexcept;
    };

    /// Stops and forgets the thread and sets the counter back to -1 (tests).
    static void ResetForTests();
};

} // namespace OrvanMediation
