#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <utility>

namespace game {

namespace detail {

/// A task held for a wait, with a type-free "has it ended" test.
struct HeldTask {
    std::shared_ptr<void> owner;
    std::function<bool()> isDone;

    template <typename T>
    static HeldTask Of(std::shared_ptr<engine::Task<T>> task) {
        engine::Task<T>* raw = task.get();
        return HeldTask{std::move(task), [raw] { return raw->IsDone(); }};
    }
};

} // namespace detail

/// A stepped routine waits on it (`co_yield request.Wait()`) until the task has ended, with a
/// result or an error.
class TaskRequest {
public:
    template <typename T>
    explicit TaskRequest(engine::Task<T> task)
        : _task(detail::HeldTask::Of(std::make_shared<engine::Task<T>>(std::move(task)))) {}
    /// Shares the task, so the caller can read its result afterwards.
    template <typename T>
    explicit TaskRequest(std::shared_ptr<engine::Task<T>> task) : _task(detail::HeldTask::Of(std::move(task))) {}

    bool keepWaiting() const { return !_task.isDone(); }
    engine::WaitWhile Wait() const;

private:
    detail::HeldTask _task;
};

} // namespace game
