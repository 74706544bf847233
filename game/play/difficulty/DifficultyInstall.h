#pragma once

namespace game::play {

/// Plugs the difficulty tables and the ability evaluation into the start-up: their settings
/// savers and their record loads after the level records. Called by play::Install.
void InstallDifficulty();

} // namespace game::play
