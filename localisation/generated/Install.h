#pragma once

namespace Languages::Generated {

/// Makes the generated texts known to the localisation library and fills the game's text seam
/// (game::Locale): texts in the current language, and the start-up step that sets the language
/// from the device. Once, in the composition root, before the first text is read.
void Install();

} // namespace Languages::Generated
