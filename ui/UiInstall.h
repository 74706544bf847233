#pragma once

namespace game::ui {

/// Wires the user-interface layer into the game once at start-up: the layout kinds it defines,
/// the asset loader behind the lower layers' object release and template instantiation, and the
/// main camera made at start-up.
void Install();
/// The window and sound functions of the lower layers, answered by the window manager and the
/// sound component (Install calls it).
void InstallWindowAndSoundSeams();

} // namespace game::ui
