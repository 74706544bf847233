#pragma once

namespace game::tutorials {

/// Wires the tutorials into the game once at start-up: every guide action registered with the
/// scheduler (LevelGuideRegistry::RegisterLevelGuide). Installing again changes nothing.
void Install();

} // namespace game::tutorials
