#pragma once

namespace game::play {

/// The level play's answers to the seams of the layers below: the difficulty tables' and the
/// ability evaluation's savers and record loads, and the falling's bomb-guide counter and bullet
/// height. Called once by the composition root (the play's tests call it in their set-up);
/// installing again changes nothing.
void Install();
/// Empties the seams Install filled.
void Uninstall();

} // namespace game::play
