#pragma once

namespace game::field {

/// The field's answers to the foundation's seams: the settings asset's field pieces (boom pacing,
/// falling, attack weights) handed to their managers when the asset is flushed (the flush lives in
/// the foundation, which cannot call up into the field), and the default explosion template. Called
/// once by the composition root; installing again changes nothing.
void Install();
/// Empties the seams Install filled.
void Uninstall();

} // namespace game::field
