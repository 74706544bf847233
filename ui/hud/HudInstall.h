#pragma once

namespace game::ui {

/// The layout kinds of the in-level bars ("TopUIComponent", "BottomUIComponent", "SkillButton",
/// "BulletADComponent", "WordsController", "AnimateText", "AnimateProgress", "PlaygroundTaskBanner")
/// and the play's bar functions they answer (the top bar's visibility and stars, the booster
/// menu, the encouragement words). ui::Install calls it.
void InstallHud();

} // namespace game::ui
