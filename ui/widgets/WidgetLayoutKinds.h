#pragma once

namespace game::ui {

/// Registers the widgets that window layouts name: "SwitchImage" (an image's fields and
/// "_CheckedSprite") and "SwitchesImage" (an image's fields, "_SkinSprite", "_HighLightSprite").
void RegisterWidgetLayoutKinds();

} // namespace game::ui
