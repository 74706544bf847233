#pragma once

#include "engine/core/Routine.h"
#include "game/foundation/signals/AsyncSemaphore.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace game::Components {

/// A follow-up that answers a routine to wait for, or an invalid (empty) routine for none.
using YieldCallback = std::function<engine::Routine()>;

/// The game's timers. They differ above all in their time base: Delay counts unscaled (real) time
/// and runs on through a pause; the scaled forms and the engine waits stand still while the time
/// scale is 0. The pause gate is what holds a cascade while the game is paused.
///
/// The routines cannot be reset (Reset raises a not-supported error). A routine a caller awaits
/// runs on the framework's persistent routine host; one a caller starts on a behaviour stops with
/// it, without its action. Main thread only.
class Handler {
public:
    using Action = std::function<void()>;

    /// Fire and forget: after `duration` seconds of unscaled time runs `action`, on the main thread,
    /// from the persistent routine host (it outlives scene changes and the caller's objects). What
    /// the action raises is logged.
    template <typename F>
    requires std::is_invocable_v<F&> && std::is_void_v<std::invoke_result_t<F&>>
    static void Delay(float duration, F action) { StartDelay(duration, Action(std::move(action))); }
    /// Waits until `seconds` of unscaled time have passed since its first step; 0 or less ends at once.
    static engine::Routine Delay(float seconds);
    static engine::Routine DelayAccumulate(float seconds);
    /// Waits until the scaled frame times seen add up to `seconds`; 0 or less ends at once.
    static engine::Routine DelayScaled(float seconds);
    static engine::Routine DelayScaledAccumulate(float seconds);
    /// Completes in the first game-manager frame update, from the next on, in which the game is
    /// not paused. Without a game manager nothing can pause the game: it completes at once.
    static std::shared_ptr<AsyncSemaphore> WaitingNoPause();
    /// The engine's scaled wait of `duration`, then `action`, then the routine it answers, if any.
    static engine::Routine Delay(float duration, YieldCallback action);
    /// The engine's scaled wait of `duration`, then `action` when set.
    static engine::Routine DoDelayForDuration(float duration, Action action);
    /// `count` ends of frames, then `action` when set; 0 or less runs it at the first step.
    static engine::Routine DoDelayForFrame(int count, Action action);
    /// Asks `condition` at every step, the first included; once it holds runs `action` and ends,
    /// otherwise waits for the end of the frame. `condition` must be set.
    static engine::Routine DoWait(std::function<bool()> condition, Action action);

private:
    static void StartDelay(float duration, Action action);
};

} // namespace game::Components
