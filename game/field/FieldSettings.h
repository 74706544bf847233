#pragma once

namespace game {

/// Hands the field's pieces of the settings asset (boom pacing, falling, attack weights) to their
/// managers when the asset is flushed. The flush lives in the foundation, which cannot call up into
/// the field.
void InstallFieldSettingsSavers();

} // namespace game
