#pragma once

#include <map>

#include "engine/Object.h"

namespace engine {

class Behaviour;
class SceneObject;
struct PointerEventData;

/// Touches on the user interface, as pointer events (see PointerEvents.h) sent to the handlers
/// found from the topmost raycast target up through its ancestors:
/// - a touch going down enters the objects under it and goes down on the nearest down handler;
/// - moving it enters and exits objects as it passes, and past 10 pixels from where it went down
///   starts a drag on the nearest drag handler (a scroll view), which cancels the click;
/// - lifting it goes up on the object it went down on, clicks the nearest click handler under it
///   when that is the one it went down on, and exits everything it had entered.
/// A button is a click handler; one under a canvas group that is not interactable does not click.
/// The frame runs it after its input events, in every mode (headless too).
class EventSystem {
public:
    /// Screen pixels a touch moves before it becomes a drag.
    static constexpr float PixelDragThreshold = 10;

    /// Reads this frame's touches (engine::Input) against the screen size of the application.
    static void ProcessTouches();
    /// Whether the last touch began over a raycast target.
    static bool IsPointerOverGameObject();
    /// No canvas group on the object or above it turns interaction off.
    static bool GroupsAllowInteraction(const SceneObject* object);
    /// Switched off, touches reach no interface handler (a guide holds the screen); on by default.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void Reset();
};

} // namespace engine
