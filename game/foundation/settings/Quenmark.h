#pragma once

namespace game {
struct GameSettings;
}

/// The game's static configuration of play, taken from the settings asset once per process.
namespace Quenmark {

inline float RaycastMaxLength = 0; ///< the aim ray's length, world units
inline float BulletSpeed = 0;      ///< flight speed of a shot bubble, world units per second
inline float RocketSpeed = 0;      ///< flight speed of the rocket booster, world units per second

/// Flushes the settings the first time it is called in the process; later calls do nothing, also
/// after a failed flush (the flag is set before it).
void LoadBubbleConfigs(const game::GameSettings* settings);

/// Copies the three numbers, then hands the asset to every manager in this fixed order: daily
/// tasks, boom, extrusion, bubbles, attachments, treasures, decorators, elements, falling, props,
/// shake, start animation, kill settings, bubble sprites, attack weights, ability evaluation,
/// difficulty, level order (the managers of higher layers through FoundationServices' Save...Settings
/// seams, an unfilled one passed over). The first manager that raises stops the flush: the managers before it
/// are filled and those after it stay empty. Throws ArgumentError "参数错误！GameSettings 不可为空!"
/// without an asset.
void FlushSettings(const game::GameSettings* gs);

/// Clears the loaded flag, the numbers and every manager of this layer. For tests.
void ResetSettingsForTests();

} // namespace Quenmark
