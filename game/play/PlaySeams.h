#pragma once

namespace game::play {

/// Fills the seams of the layers below that the level play answers (the falling's bomb-guide
/// counter). Called once by the composition root; the play's tests call it in their set-up.
void InstallPlaySeams();

} // namespace game::play
