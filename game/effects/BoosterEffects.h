#pragma once

namespace game {

/// Fills what the field and the level play ask of the playground's booster effects: the paint skill
/// on a PAINT bubble, and the bought booster's flight into its button (from the pool, or the
/// callback at once without one). The play scene calls it when it is built.
void InstallBoosterEffects();

} // namespace game
