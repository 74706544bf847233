#pragma once

namespace game::store {

/// Wires the game store into the game once: the foundation's store seams (the goods step of the
/// start-up, the shop switch, a restored backup's no-ads), the offers at a level's entry, the
/// windows' goods and piggy-bank answers, the layout kinds of the store's windows and rows, and the
/// simulated store's panel where the build has it. Installing again changes nothing.
void Install();
/// Empties the seams Install filled; the layout kinds stay (a kind registered again is replaced).
void Uninstall();

} // namespace game::store
