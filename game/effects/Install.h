#pragma once

namespace game::effects {

/// The playground's answers to the seams of the layers below: the field's bubble pools, falling
/// trails and paint skill, the play objects' pools, the bought booster's flight, the cancel line's
/// level entry, the big coin and the quick sand. Called once by the composition root; installing
/// again changes nothing.
void Install();
/// Empties the seams Install filled.
void Uninstall();

} // namespace game::effects
