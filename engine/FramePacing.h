#pragma once

#include "engine/ThreadPool.h"

namespace engine {

class Engine;

/// One frame of `seconds` of game time on the manual clock, for a loop that runs frames as fast as it
/// can (the headless game): while the pool works and nothing waits in the main queue, it first waits
/// for the pool, up to `seconds` of real time. A wait on real work so never turns into more game time
/// than the real time it took, and a game-time limit on such a wait is at least as much real time.
void StepAlongsideWorkers(Engine& engine, double seconds, ThreadPool& pool = ThreadPool::Shared());

} // namespace engine
