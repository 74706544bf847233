#pragma once

namespace game {

/// Fills the seams of the layers below that the playground answers: the field's bubble pools,
/// falling trails and paint skill, the play objects' pools, the bought booster's flight and the
/// cancel line's level entry. Called once by the composition root.
void InstallEffectsSeams();

} // namespace game
