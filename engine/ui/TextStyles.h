#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Vector.h"

namespace engine {

/// Beside a label: its text again beneath it in `effectColor`, moved by `effectDistance` (canvas
/// units, y up, as the label's own rect is laid out).
class Shadow : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true; ///< the label's own alpha fades the shadow too
};

/// Beside a label: a ring in `effectColor` around every glyph, as thick as the larger of
/// `effectDistance`'s two parts.
class Outline : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

} // namespace engine
