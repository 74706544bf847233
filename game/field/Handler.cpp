/*
 * Provides delays and waits as routines stepped by the engine, as a detached task built on one of
 * those routines, and as a semaphore completed from the per-frame update. The routines differ in
 * their clock: one counts unscaled time, others follow scaled time or count frames.
 */
#include "game/field/Handler.h"

#include "engine/Task.h"
#include "engine/Time.h"
#include "game/field/FrameUpdate.h"
#include "game/foundation/GameManager.h"
#include "runtime/CoroutineAwaiter.h"

namespace game::Components {
namespace {

// The action is taken by value so that it lives in the coroutine frame through the wait, long
// after StartDelay has returned.
engine::Task<void> DelayThen(float duration, Handler::Action action) {
    co_await runtime::CoroutineExtensions::GetAwaiter(Handler::Delay(duration));
    if (action) {
        action();
    }
}

} // namespace

void Handler::StartDelay(float duration, Action action) { engine::Forget(DelayThen(duration, std::move(action))); }

engine::Routine Handler::Delay(float seconds) { return DelayAccumulate(seconds); }

engine::Routine Handler::DelayAccumulate(float seconds) {
    if (seconds <= 0) {
        co_return;
    }
    const float start = engine::Time::unscaledTime();
    // Unscaled time keeps running at time scale 0. With a start of 10.0 and 0.5 seconds, the first
    // step at 10.5 or later ends the wait.
    while (engine::Time::unscaledTime() - start < seconds) {
        co_yield nullptr;
    }
}

engine::Routine Handler::DelayScaled(float seconds) { return DelayScaledAccumulate(seconds); }

engine::Routine Handler::DelayScaledAccumulate(float seconds) {
    if (seconds <= 0) {
        co_return;
    }
    float sum = 0;
    while (sum < seconds) {
        // Yielding before adding leaves out the frame in which the wait begins. Steps of 0.4
        // towards 1 second give 0.4, 0.8, 1.2, so three yields.
        co_yield nullptr;
        sum += engine::Time::deltaTime();
    }
}

std::shared_ptr<AsyncSemaphore> Handler::WaitingNoPause() {
    auto semaphore = AsyncSemaphore::Await();
    const bool started = FrameUpdate::Run(
        [] {
            GameManager* manager = GameManager::Instance();
            // Without a manager nothing can be paused, so the wait ends.
            return manager == nullptr || manager->State != GameState::PAUSE;
        },
        // After the step has left the list, as the gate unsubscribes before it completes.
        [semaphore] { semaphore->Notify(); });
    // A step that was not started would never signal, so complete the semaphore here or the waiter
    // hangs.
    if (!started) {
        semaphore->Notify();
    }
    return semaphore;
}

engine::Routine Handler::Delay(float duration, YieldCallback action) {
    co_yield engine::WaitForSeconds{duration};
    if (!action) {
        co_return;
    }
    engine::Routine next = action();
    // The action may answer an invalid routine when nothing is to follow.
    if (next.IsValid()) {
        co_yield std::move(next);
    }
}

engine::Routine Handler::DoDelayForDuration(float duration, Action action) {
    co_yield engine::WaitForSeconds{duration};
    if (action) {
        action();
    }
}

engine::Routine Handler::DoDelayForFrame(int count, Action action) {
    // A count of zero or less runs the action without waiting a frame.
    while (count > 0) {
        co_yield engine::WaitForEndOfFrame{};
        --count;
    }
    if (action) {
        action();
    }
}

engine::Routine Handler::DoWait(std::function<bool()> condition, Action action) {
    // Tested before the first yield, so a condition that already holds costs no frame. The
    // condition must not be empty, as calling an empty std::function throws.
    while (!condition()) {
        co_yield engine::WaitForEndOfFrame{};
    }
    if (action) {
        action();
    }
}

} // namespace game::Components
