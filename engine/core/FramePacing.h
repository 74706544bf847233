#pragma once

#include "engine/core/ThreadPool.h"

#include <chrono>
#include <optional>

namespace engine {

class Engine;

/// One frame of `seconds` of game time on the manual clock, for a loop that runs frames as fast as it
/// can (the headless game): while the pool works and nothing waits in the main queue, it first waits
/// for the pool, up to `seconds` of real time. A wait on real work so never turns into more game time
/// than the real time it took, and a game-time limit on such a wait is at least as much real time.
/// A pool in lock-step with the engine is not waited on here: the frame runs its held work first.
void StepAlongsideWorkers(Engine& engine, double seconds, ThreadPool& pool = ThreadPool::Shared());

/// Holds a window's loop to a frame rate where the display does not (no vsync): frames are due on a
/// fixed cadence, and the loop sleeps until the next one. A frame that ran late (past a whole
/// period) starts the cadence afresh instead of rushing the frames it missed.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameLimiter(double framesPerSecond = 60);
    /// Called when a frame is done at `now`: how long to sleep before the next frame starts.
    Clock::duration Delay(Clock::time_point now);

private:
    Clock::duration m_period;
    std::optional<Clock::time_point> m_due;
};

} // namespace engine
