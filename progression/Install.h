#pragma once

namespace game::progression {

/// Wires the progression features into the game once at start-up: the reward and sign-in windows'
/// layout kinds, and the seams the lower layers ask of them. Installing again changes nothing.
void Install();
/// Empties the seams Install filled; the layout kinds stay (a kind registered again is replaced).
void Uninstall();

} // namespace game::progression
