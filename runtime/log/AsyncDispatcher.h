#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace runtime::IO {

/// The logger thread "Logger-Thread": runs posted actions one after another. Only an asynchronous
/// printer prepares it; the loggers of this game are synchronous, so it normally never starts.
class AsyncDispatcher {
public:
    static AsyncDispatcher& Default();

    AsyncDispatcher() = default;
    ~AsyncDispatcher();
    AsyncDispatcher(const AsyncDispatcher&) = delete;
    AsyncDispatcher& operator=(const AsyncDispatcher&) = delete;

    /// Starts the thread unless it runs already.
    void Prepare();
    /// Queues an action; an empty action, or one posted before Prepare, is dropped. What an action
    /// throws is swallowed and the thread goes on.
    void Post(std::function<void()> action);
    /// Stops the thread after the action it is running; queued actions are dropped.
    void Dispose();
    bool IsRunning() const;

private:
    /// A blocking FIFO of actions with the thread that drains it.
    class MessageQueue {
    public:
        MessageQueue();
        ~MessageQueue();
        void Add(std::function<void()> action);

    private:
        // Shared with the thread, which may outlive the queue when disposed from its own action.
        struct State {
            std::mutex mutex;
            std::condition_variable ready;
            std::deque<std::function<void()>> Queue;
            bool stopping = false;
        };
        static void Loop(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state = std::make_shared<State>();
        std::thread m_thread;
    };

    mutable std::mutex m_mutex;
    std::unique_ptr<MessageQueue> _actionMessages;
};

} // namespace runtime::IO
