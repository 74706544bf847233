#pragma once

namespace game::tutorials {

/// Wires the tutorials into the game once at start-up: every guide action registered with the
/// scheduler (LevelGuideRegistry::RegisterLevelGuide) and the level guide keys' seams
/// (LevelGuideData). Installing again changes nothing.
void Install();
/// Empties the seams Install filled and takes the guide actions it registered off the scheduler;
/// the layout kind stays (a kind registered again is replaced).
void Uninstall();

} // namespace game::tutorials
