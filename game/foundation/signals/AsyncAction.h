#pragma once

#include "engine/core/Routine.h"
#include "game/foundation/signals/RequestState.h"

#include <atomic>
#include <functional>
#include <memory>

namespace game {

/// Runs an action on a worker at once; a stepped routine waits on it (`co_yield action.Wait()`)
/// until it has ended: Completed, or Error when the action threw (the error is logged on the main
/// thread). The work goes on if this object is dropped first.
class AsyncAction {
public:
    explicit AsyncAction(std::function<void()> action);

    RequestState State() const noexcept { return m_state->load(std::memory_order_acquire); }
    /// Polled once per frame by the routine.
    bool keepWaiting() const noexcept { return detail::KeepsWaiting(State()); }
    engine::WaitWhile Wait() const;

private:
    std::shared_ptr<std::atomic<RequestState>> m_state;
};

} // namespace game
