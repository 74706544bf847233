/*
 * Plays a dependency check from scripted settings kept in one mutex-guarded State. A check is
 * counted, then the mode decides whether it throws, keeps the completion for CompletePending or
 * answers through the shared thread pool. Completions run with the mutex released, so they may
 * call back into this class.
 */
#include "engine/platform/AnalyticsBackend.h"

#include "engine/core/ProcessState.h"
#include "engine/core/ThreadPool.h"

#include <mutex>
#include <stdexcept>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    AnalyticsBackend::Mode mode = AnalyticsBackend::Mode::Answer;
    DependencyStatus status = DependencyStatus::Available;
    AnalyticsBackend::Completion held;
    int checks = 0;
};

State& Get() {
    static ProcessState<State> state{"engine::AnalyticsBackend::State"};
    return *state;
}
} // namespace

void AnalyticsBackend::CheckAndFixDependenciesAsync(Completion completion) {
    State& state = Get();
    std::unique_lock lock(state.mutex);
    ++state.checks;
    switch (state.mode) {
    // The check is already counted, and the completion is dropped without being called.
    case Mode::ThrowOnStart: throw std::runtime_error("the analytics backend could not start its dependency check");
    case Mode::Hold: state.held = std::move(completion); return;
    case Mode::Answer: break;
    }
    // Copied under the lock, so a later Script does not change an answer already on its way.
    DependencyStatus status = state.status;
    lock.unlock();
    ThreadPool::Shared().Enqueue([completion = std::move(completion), status] {
        if (completion) {
            completion(status);
        }
    });
}

void AnalyticsBackend::Script(Mode mode, DependencyStatus status) {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    state.mode = mode;
    state.status = status;
}

bool AnalyticsBackend::CompletePending(DependencyStatus status) {
    Completion held;
    {
        State& state = Get();
        std::lock_guard lock(state.mutex);
        held = std::move(state.held);
        // A moved-from std::function is in an unspecified state; clearing it makes the next call
        // return false.
        state.held = nullptr;
    }
    if (!held) {
        return false;
    }
    held(status);
    return true;
}

int AnalyticsBackend::CheckCount() {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    return state.checks;
}

void AnalyticsBackend::Reset() {
    State& state = Get();
    std::lock_guard lock(state.mutex);
    state.mode = Mode::Answer;
    state.status = DependencyStatus::Available;
    // A held completion is dropped here without being run.
    state.held = nullptr;
    state.checks = 0;
}

} // namespace engine
