/*
 * Bounds the wait for a task by a deadline on the unscaled clock, counted from construction rather
 * than from the first wait.
 */
#include "game/foundation/signals/TaskTimeoutRequest.h"

#include "engine/core/Time.h"

#include <utility>

namespace game {

TaskTimeoutRequest::TaskTimeoutRequest(detail::HeldTask task, float timeout)
    : _task(std::move(task)), _startTime(engine::Time::unscaledTime()), _timeout(timeout) {}

bool TaskTimeoutRequest::TimedOut() const { return engine::Time::unscaledTime() - _startTime >= _timeout; }

bool TaskTimeoutRequest::keepWaiting() const { return !TimedOut() && !_task.isDone(); }

engine::WaitWhile TaskTimeoutRequest::Wait() const {
    // Copies of the task and both times keep the wait valid after the request is gone.
    return engine::WaitWhile{[task = _task, start = _startTime, timeout = _timeout] {
        return engine::Time::unscaledTime() - start < timeout && !task.isDone();
    }};
}

} // namespace game
