/*
 * Runs posted actions in order on one background thread. Prepare creates a MessageQueue, whose
 * constructor starts the thread; Post appends an action and wakes it; Dispose moves the queue out
 * and destroys it, which stops the thread. The dispatcher's mutex guards the queue pointer, while
 * the mutex in State guards the actions and the stop flag. Prepare after Dispose starts afresh
 * with a new queue.
 */
#include "runtime/log/AsyncDispatcher.h"

#include "engine/core/ProcessState.h"

#include <pthread.h>

namespace runtime::IO {

AsyncDispatcher& AsyncDispatcher::Default() {
    static engine::ProcessState<AsyncDispatcher> instance{"runtime::IO::AsyncDispatcher::Default"};
    return *instance;
}

AsyncDispatcher::~AsyncDispatcher() { Dispose(); }

void AsyncDispatcher::Prepare() {
    std::lock_guard lock(m_mutex);
    if (!_actionMessages) {
        _actionMessages = std::make_unique<MessageQueue>();
    }
}

void AsyncDispatcher::Post(std::function<void()> action) {
    if (!action) {
        return;
    }
    // Held across Add so that a concurrent Dispose cannot destroy the queue in the middle of it.
    std::lock_guard lock(m_mutex);
    if (_actionMessages) {
        _actionMessages->Add(std::move(action));
    }
}

void AsyncDispatcher::Dispose() {
    std::unique_ptr<MessageQueue> queue;
    {
        std::lock_guard lock(m_mutex);
        queue = std::move(_actionMessages);
    }
    // Destroyed outside the lock: the running action may still post.
    queue.reset();
}

bool AsyncDispatcher::IsRunning() const {
    std::lock_guard lock(m_mutex);
    return _actionMessages != nullptr;
}

// m_state is declared before m_thread, so it is already built when the thread starts with its own
// shared copy.
AsyncDispatcher::MessageQueue::MessageQueue() : m_thread(Loop, m_state) {}

AsyncDispatcher::MessageQueue::~MessageQueue() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        m_state->Queue.clear();
    }
    m_state->ready.notify_all();
    // A thread cannot join itself.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach(); // disposed from one of its own actions: the loop ends after it
    } else {
        m_thread.join();
    }
}

void AsyncDispatcher::MessageQueue::Add(std::function<void()> action) {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->Queue.push_back(std::move(action));
    }
    m_state->ready.notify_one();
}

void AsyncDispatcher::MessageQueue::Loop(std::shared_ptr<State> state) {
    pthread_setname_np(pthread_self(), "Logger-Thread");
    for (;;) {
        std::function<void()> action;
        {
            std::unique_lock lock(state->mutex);
            // The predicate covers spurious wake-ups as well as an action or stop signalled before
            // the wait began.
            state->ready.wait(lock, [&] { return state->stopping || !state->Queue.empty(); });
            if (state->stopping) {
                return;
            }
            action = std::move(state->Queue.front());
            state->Queue.pop_front();
        }
        // Runs with the mutex released, so an action can post another without deadlocking.
        try {
            action();
        } catch (...) {
            // An action's error must not end the logger thread.
        }
    }
}

} // namespace runtime::IO
