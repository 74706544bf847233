#pragma once

#include "game/foundation/signals/TaskRequest.h"

namespace game {

/// Like TaskRequest, but gives up after `timeout` seconds of unscaled time (so it runs out even
/// while the game is paused). The task goes on after the time-out. Needs a running engine.
class TaskTimeoutRequest {
public:
    template <typename T>
    TaskTimeoutRequest(engine::Task<T> task, float timeout)
        : TaskTimeoutRequest(detail::HeldTask::Of(std::make_shared<engine::Task<T>>(std::move(task))), timeout) {}
    template <typename T>
    TaskTimeoutRequest(std::shared_ptr<engine::Task<T>> task, float timeout)
        : TaskTimeoutRequest(detail::HeldTask::Of(std::move(task)), timeout) {}

    bool keepWaiting() const;
    engine::WaitWhile Wait() const;
    bool TimedOut() const;

private:
    TaskTimeoutRequest(detail::HeldTask task, float timeout);

    detail::HeldTask _task;
    float _startTime;
    float _timeout;
};

} // namespace game
