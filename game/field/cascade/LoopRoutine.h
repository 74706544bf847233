#pragma once

#include "engine/core/Task.h"
#include "game/field/cascade/Chain.h"
#include "game/foundation/signals/Semaphore.h"

namespace game {

class FieldSession;

/// The routines that pace a cascade: the level play's loop routine, which steps the default chain
/// of one loop after another for one shot, and the routine of an extra chain. Both read the boom
/// pacing once when they start and, before each step, wait for the pause gate while the game is
/// paused or else for the ring delay in unscaled time. They stop quietly at a wait after which the
/// play has changed or the loop was cancelled. An error inside a step ends that chain (and the
/// shot's stepping goes on with the rest of its round); an error elsewhere in the cascade is logged
/// and, while the play is unchanged, the loop is closed and the round ended, so the round never
/// hangs. Main thread only.
class LoopRoutine {
public:
    /// The cascade of one shot: the first loop waits once for `chainSignal` (the shot's rings merged
    /// into the default transaction; none for a shot that brings none), then the held-skill loops,
    /// at most one post-skill loop, and last the play's post-effect phase. `collected` is passed to
    /// the falling check. Runs on by itself; the caller need not wait for it.
    static engine::Task<void> StartLoop(FieldSession& play, SemaphorePtr chainSignal, bool collected);

    /// An extra chain's routine: it waits before each step, the first included; with
    /// `autoCompleted` the chain ends when nothing is left (at once when nothing was queued).
    static void RunChain(ChainPtr chain, bool autoCompleted);

    /// One wait of the pacing: the pause gate while the game is paused, else `ringDelay` seconds
    /// of unscaled time.
    static engine::Task<void> WaitForStep(float ringDelay);
};

} // namespace game
