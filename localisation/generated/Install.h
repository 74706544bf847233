#pragma once

namespace Languages::Generated {

/// Makes the generated texts known to the localisation library and fills the game's text seam
/// (game::Locale): texts in the current language, and the start-up step that sets the language
/// from the device. Once, in the composition root, before the first text is read; installing again
/// changes nothing.
void Install();
/// Empties the text seams Install filled. The generated texts stay known to the library (they are
/// the only ones the game has; registering them again replaces them).
void Uninstall();

} // namespace Languages::Generated
