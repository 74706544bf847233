#pragma once

namespace game::ui {

/// Registers the level map's layout kinds: "LevelLoader", "RoadList", "Cell", "NewLevelOperator",
/// "LevelOperator", "StarController" and "IconAnimationContr" (fields: paths of their objects, as
/// the windows' kinds), and the level-start windows' logics.
void RegisterMapLayoutKinds();

} // namespace game::ui
