#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace game::app {

/// Takes today's next spin of the lucky wheel in a booted headless game: on the level map, once its
/// guides are done, it taps the home bar's wheel button, then the wheel's spin button (the second
/// spin of a day waits for its rewarded advertisement), prints the prize, takes it from the reward
/// window and leaves the wheel as a player would. Returns the exit code: 0 after a spin, 1 (one line
/// on stderr) when the wheel is locked, no spin is left today or a step does not come, and 1 after the
/// prize's line when the spin and its prize were not saved (the line says so; the run's end names why).
int SpinHeadless(engine::Engine& engine, std::ostream& out);

} // namespace game::app
