#pragma once

#include "engine/scene/Vector.h"

#include <string>

namespace engine {

class Behaviour;
class SceneObject;

/// Whether a player could tap a control as it is drawn now, and where.
struct TapVisibility {
    enum class Reason { Visible, OffScreen, NotDrawn, Covered };
    Reason reason = Reason::NotDrawn;
    /// Where a finger goes (pixels, origin bottom-left, as touches are); meaningful when visible.
    Vector2 point{};
    /// The name of the object a touch there would reach instead (Covered only).
    std::string cover;

    bool Visible() const noexcept { return reason == Reason::Visible; }
    /// "visible", "off screen", "not drawn" or "covered by NAME".
    std::string Why() const;
};

/// What a player sees, for scripted taps: a control is tappable at a point inside the screen and
/// every clipping mask above it, where one of its graphics is drawn (enabled, active, its colour's
/// alpha and its canvas groups' alpha above zero) and where it (or an object below it) is the
/// topmost target a touch reaches. Main thread only.
class Visibility {
public:
    /// The control: a scene object whose own raycast-target graphic, or one below it, catches the
    /// touch. The centre of its touch area comes first, then other points spread over it.
    static TapVisibility OfControl(const SceneObject& control, int width, int height);
    /// The same on the application's screen.
    static TapVisibility OfControl(const SceneObject& control);
    /// An open spot (the play area under the interface): inside the screen and no target there.
    static TapVisibility OfOpenPoint(Vector2 point, int width, int height);
    /// The alpha a graphic (an Image, RawImage, Text or mesh graphic) is drawn with: its colour's
    /// alpha times its canvas groups'; 0 when it is disabled, inactive, or a text with nothing to show.
    static float DrawnAlpha(const Behaviour& graphic);
};

} // namespace engine
