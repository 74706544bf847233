#include "game/foundation/timers/Handler.h"

#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/timers/FrameUpdate.h"
#include "runtime/async/OrvanContext.h"
#include "runtime/async/OrvanSyncContext.h"

#include <exception>
#include <memory>

namespace game::Components {
namespace {

// A routine on the persistent host, not a detached task awaiting one: a delay still pending when the
// host goes (a scene or a test torn down) is then freed with it instead of leaking its frame.
engine::Routine DelayThen(float duration, Handler::Action action) {
    co_yield std::make_shared<engine::Routine>(Handler::Delay(duration));
    // Posted, as an awaited delay resumes its caller: the action runs at the next dispatch.
    runtime::OrvanSyncContext::Post([action = std::move(action)] {
        try {
            if (action) {
                action();
            }
        } catch (...) {
            engine::detail::ReportDetachedTaskError(std::current_exception());
        }
    });
}

} // namespace

void Handler::StartDelay(float duration, Action action) {
    engine::Routine routine = DelayThen(duration, std::move(action));
    if (runtime::OrvanSyncContext::IsOrvanThread()) {
        runtime::IContext::OrvanContext::Instance().StartCoroutine(std::move(routine));
        return;
    }
    auto shared = std::make_shared<engine::Routine>(std::move(routine));
    runtime::OrvanSyncContext::Post(
        [shared] { runtime::IContext::OrvanContext::Instance().StartCoroutine(std::move(*shared)); });
}

engine::Routine Handler::Delay(float seconds) { return DelayAccumulate(seconds); }

engine::Routine Handler::DelayAccumulate(float seconds) {
    if (seconds <= 0) {
        co_return;
    }
    const float start = engine::Time::unscaledTime();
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
        co_yield nullptr;
        sum += engine::Time::deltaTime();
    }
}

std::shared_ptr<AsyncSemaphore> Handler::WaitingNoPause() {
    auto semaphore = AsyncSemaphore::Await();
    const bool started = FrameUpdate::Run(
        [] {
            GameManager* manager = GameManager::Instance();
            return manager == nullptr || manager->State != GameState::PAUSE;
        },
        // After the step has left the list, as the gate unsubscribes before it completes.
        [semaphore] { semaphore->Notify(); });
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
    while (count > 0) {
        co_yield engine::WaitForEndOfFrame{};
        --count;
    }
    if (action) {
        action();
    }
}

engine::Routine Handler::DoWait(std::function<bool()> condition, Action action) {
    while (!condition()) {
        co_yield engine::WaitForEndOfFrame{};
    }
    if (action) {
        action();
    }
}

} // namespace game::Components
