#pragma once

namespace game::tutorials {

/// Wires the tutorials into the game once at start-up: every guide action registered with the
/// scheduler (LevelGuideRegistry::RegisterLevelGuide) and the level guide keys' seams
/// (LevelGuideData). Installing again changes nothing.
void Install();

} // namespace game::tutorials
