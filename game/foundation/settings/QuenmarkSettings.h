#pragma once

/// Values of the game settings asset that play code reads as plain statics; the settings load
/// copies them once at start-up.
namespace Quenmark {

/// World units: the length of every aim cast (settings value `raycastMaxDistance`).
inline float RaycastMaxLength = 30.0f;

} // namespace Quenmark
