#pragma once

namespace game::ui {

/// Lets layout files place the graphic effects and the arc text: "UIGradientImage", "TextOutline",
/// "TextSpacing", "UIFlowLight", "TextProOnAcircleCurve".
void RegisterEffectKinds();

} // namespace game::ui
