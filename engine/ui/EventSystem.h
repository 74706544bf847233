#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/Vector.h"

#include <limits>
#include <map>
#include <vector>

namespace engine {

class Behaviour;
class SceneObject;
struct PointerEventData;

/// One hit of a pointer hit test.
struct RaycastResult {
    SceneObject* gameObject = nullptr;
    float distance = 0;
    int index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

/// Answers the pointer's hit tests beside the raycast targets (the developer overlay does). Its hits
/// rank before every raycast target; among providers, the higher sort-order priority first, then the
/// higher render-order priority, then the higher sorting order. A provider removes itself before it dies.
class PointerHitProvider {
public:
    virtual ~PointerHitProvider() = default;
    /// Appends the hits at a point in screen pixels (origin bottom-left).
    virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) = 0;
    virtual int sortOrderPriority() const { return std::numeric_limits<int>::min(); }
    virtual int renderOrderPriority() const { return std::numeric_limits<int>::min(); }
};

/// Touches on the user interface, as pointer events (see PointerEvents.h) sent to the handlers
/// found from the topmost raycast target up through its ancestors:
/// - a touch going down enters the objects under it and goes down on the nearest down handler;
/// - moving it enters and exits objects as it passes, and past 10 pixels from where it went down
///   starts a drag on the nearest drag handler (a scroll view), which cancels the click and lets
///   the pressed object go, unless it is the dragged one, which goes up at the lift;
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

    static void AddHitProvider(PointerHitProvider* provider);
    static void RemoveHitProvider(PointerHitProvider* provider);
    /// The object a touch at the point goes to: the best provider hit, else the topmost raycast target.
    static SceneObject* TargetAt(Vector2 screenPoint, int width, int height);
    /// The same with the raycast targets of a layout the caller already made at that screen size.
    static SceneObject* TargetAt(Vector2 screenPoint, const std::vector<SceneDrawer::UiGraphic>& graphics);
};

} // namespace engine
