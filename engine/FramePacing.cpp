/*
 * Steps the engine one frame, first waiting up to that frame's length for a busy pool when the
 * main queue is empty.
 */
#include "engine/FramePacing.h"

#include "engine/Engine.h"

#include <chrono>

namespace engine {

void StepAlongsideWorkers(Engine& engine, double seconds, ThreadPool& pool) {
    if (engine.MainQueue().Pending() == 0 && !pool.Idle()) {
        pool.WaitForProgress(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds)));
    }
    engine.Step(seconds);
}

} // namespace engine
