#pragma once

#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "runtime/async/CoroutineAwaiter.h"

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace runtime {

/// Awaiting a task without its failure, or for at most a time span. Both resume on the context they were
/// awaited from (the main thread in the game).
namespace TaskExtension {

/// Completes when `task` does, always successfully; a failure is swallowed without a log.
inline engine::Task<void> Safety(engine::Task<void> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

/// The task's result, or the default value (absent, zero, false) when it failed.
template <typename T>
engine::Task<T> Safety(engine::Task<T> task) {
    std::optional<T> value;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
    }
    if (value) {
        co_return std::move(*value);
    }
    co_return T{};
}

namespace detail {
/// What the race between a task and its delay shares; all of it lives on the main thread.
struct TimeoutRace {
    bool taskDone = false;
    bool delayDone = false;
    bool cancelled = false; ///< the delay's cancellation: set once the race is decided
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void Wake() {
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

struct FirstOf {
    std::shared_ptr<TimeoutRace> race;
    bool await_ready() const noexcept { return race->taskDone || race->delayDone; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { race->waiter = handle; }
    void await_resume() const noexcept {}
};

template <typename T>
engine::Task<void> ObserveTask(engine::Task<T> task, std::shared_ptr<TimeoutRace> race) {
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    race->error = std::move(error);
    race->taskDone = true;
    if (!race->delayDone) {
        race->Wake();
    }
}

/// A delay in real time that the race cancels; a cancelled delay ends at its next check unobserved.
inline engine::Task<void> CancellableDelay(double seconds, std::shared_ptr<TimeoutRace> race) {
    const double target = static_cast<double>(engine::Time::realtimeSinceStartup()) + seconds;
    // The frame keeps the race alive while the wait polls; the predicate only borrows it (GCC 12 ends
    // a shared copy captured here once too often).
    TimeoutRace* borrowed = race.get();
    auto over = [borrowed, target] {
        return borrowed->cancelled || static_cast<double>(engine::Time::realtimeSinceStartup()) >= target;
    };
    // Named outside the co_await operand: GCC 12 destroys the operand's temporaries twice.
    engine::WaitUntil until(over);
    CoroutineAwaitable wait = CoroutineExtensions::GetAwaiter(std::move(until));
    co_await wait;
    if (race->cancelled || race->taskDone) {
        co_return;
    }
    race->delayDone = true;
    race->Wake();
}
/// Starts the race outside any coroutine: GCC 12 ends the shared copies handed to a callee from
/// inside a coroutine's expression once too often.
template <typename T>
std::shared_ptr<TimeoutRace> StartRace(engine::Task<T> task, double seconds) {
    auto race = std::make_shared<TimeoutRace>();
    engine::Forget(ObserveTask(std::move(task), race));
    if (!race->taskDone) {
        engine::Forget(CancellableDelay(seconds, race));
    }
    return race;
}
} // namespace detail

/// Completes when `task` completes or when `timeout` has passed, whichever comes first. When the task
/// comes first its failure passes to the caller; when the time comes first the task keeps running and
/// its outcome is not observed.
template <typename T, typename Rep, typename Period>
engine::Task<void> Timeout(engine::Task<T> task, std::chrono::duration<Rep, Period> timeout) {
    const std::shared_ptr<detail::TimeoutRace> race =
        detail::StartRace(std::move(task), std::chrono::duration<double>(timeout).count());
    detail::FirstOf first{race};
    co_await first;
    race->cancelled = true;
    if (race->taskDone && race->error) {
        std::rethrow_exception(race->error);
    }
}

} // namespace TaskExtension
} // namespace runtime
