#pragma once

namespace game::ui {

/// Wires the user-interface layer into the game once at start-up: the layout kinds it defines,
/// the asset loader behind the lower layers' object release and template instantiation, and the
/// main camera made at start-up.
void Install();

} // namespace game::ui
