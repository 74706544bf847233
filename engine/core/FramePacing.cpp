#include "engine/core/FramePacing.h"

#include "engine/core/Engine.h"

#include <chrono>

namespace engine {

void StepAlongsideWorkers(Engine& engine, double seconds, ThreadPool& pool) {
    // A pool in lock-step runs nothing during the frame wait; the frame itself runs its work first.
    if (engine.MainQueue().Pending() == 0 && !pool.Lockstep() && !pool.Idle()) {
        pool.WaitForProgress(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    }
    engine.Step(seconds);
}

FrameLimiter::FrameLimiter(double framesPerSecond)
    : m_period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))) {}

FrameLimiter::Clock::duration FrameLimiter::Delay(Clock::time_point now) {
    const Clock::time_point due = (m_due ? *m_due : now) + m_period;
    if (due <= now) {
        m_due = now;
        return Clock::duration::zero();
    }
    m_due = due;
    return due - now;
}

} // namespace engine
