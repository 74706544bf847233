#pragma once

namespace game {

/// Wires the game store into the game once: the foundation's store seams (the goods step of the start-up,
/// the shop switch, a restored backup's no-ads), the layout kinds of the store's windows and rows, and
/// the simulated store's panel where the build has it.
void InstallStore();

} // namespace game
