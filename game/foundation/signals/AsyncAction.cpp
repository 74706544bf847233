/*
 * Runs a function on the worker pool and publishes its progress in a shared atomic state. The
 * constructor starts a detached task that moves the state from Idle through Loading to Completed
 * or Error, while Wait polls it. Task and waiters each hold the state by shared_ptr, so none of
 * them needs the AsyncAction to stay alive.
 */
#include "game/foundation/signals/AsyncAction.h"

#include "engine/core/Console.h"
#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"

#include <exception>
#include <string>
#include <utility>

namespace game {

namespace detail {

void ReportWorkerError(const char* what) noexcept {
    // Building the message can itself throw, and an exception leaving a noexcept function would
    // end the process.
    try {
        engine::Console::LogError(std::string("worker task failed: ") + what);
    } catch (...) {
    }
}

} // namespace detail

namespace {

engine::Task<void> RunAction(std::shared_ptr<std::atomic<RequestState>> state, std::function<void()> action) {
    state->store(RequestState::Loading, std::memory_order_release);
    try {
        co_await engine::RunOnPool(std::move(action));
        // The release store pairs with the acquire loads, so whoever sees Completed also sees what
        // the action wrote.
        state->store(RequestState::Completed, std::memory_order_release);
    } catch (const std::exception& e) {
        detail::ReportWorkerError(e.what());
        state->store(RequestState::Error, std::memory_order_release);
    } catch (...) {
        detail::ReportWorkerError("unknown error");
        state->store(RequestState::Error, std::memory_order_release);
    }
}

} // namespace

AsyncAction::AsyncAction(std::function<void()> action)
    : m_state(std::make_shared<std::atomic<RequestState>>(RequestState::Idle)) {
    engine::Forget(RunAction(m_state, std::move(action)));
}

engine::WaitWhile AsyncAction::Wait() const {
    return engine::WaitWhile{
        [state = m_state] { return detail::KeepsWaiting(state->load(std::memory_order_acquire)); }};
}

} // namespace game
