#pragma once

namespace game {

/// Fills the play's and the field's seams of the gameplay telemetry: the play-behaviour score, the
/// new-player move events and the shot recorder with its developer replay (the replay's key and
/// import only in builds with the developer tools). Called by analytics::Install.
void InstallTelemetrySeams();

} // namespace game
