#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"
#include "game/foundation/signals/RequestState.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace game {

/// Runs a function on a worker at once and keeps its result; a stepped routine waits on it
/// (`co_yield request.Wait()`) until Completed, or Error when the function threw.
template <typename T>
class AsyncRequest {
public:
    explicit AsyncRequest(std::function<T()> function) : m_shared(std::make_shared<Shared>()) {
        engine::Forget(Run(m_shared, std::move(function)));
    }

    RequestState State() const noexcept { return m_shared->state.load(std::memory_order_acquire); }
    bool keepWaiting() const noexcept { return detail::KeepsWaiting(State()); }
    engine::WaitWhile Wait() const {
        return engine::WaitWhile{
            [shared = m_shared] { return detail::KeepsWaiting(shared->state.load(std::memory_order_acquire)); }};
    }

    /// The function's result once Completed; T{} before or after a failure.
    T Result() const { return State() == RequestState::Completed && m_shared->result ? *m_shared->result : T{}; }

private:
    struct Shared {
        std::atomic<RequestState> state{RequestState::Idle};
        std::optional<T> result; ///< written before state becomes Completed
    };

    static engine::Task<void> Run(std::shared_ptr<Shared> shared, std::function<T()> function) {
        shared->state.store(RequestState::Loading, std::memory_order_release);
        try {
            shared->result.emplace(co_await engine::RunOnPool(std::move(function)));
            shared->state.store(RequestState::Completed, std::memory_order_release);
        } catch (const std::exception& e) {
            detail::ReportWorkerError(e.what());
            shared->state.store(RequestState::Error, std::memory_order_release);
        } catch (...) {
            detail::ReportWorkerError("unknown error");
            shared->state.store(RequestState::Error, std::memory_order_release);
        }
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace game
