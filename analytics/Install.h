#pragma once

namespace game::analytics {

/// Wires the analytics into the game once at start-up: the gameplay telemetry's play and field
/// seams, the start-up's remote-configuration and experiment steps, and the game's analytics
/// catalogue behind the facade with its conversion events. Installing again changes nothing.
void Install();
/// Empties the seams Install filled and drops the catalogue (the facade answers the null object).
void Uninstall();

} // namespace game::analytics
