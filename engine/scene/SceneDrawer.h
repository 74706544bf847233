#pragma once

#include "engine/scene/DrawList.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/ui/RectTransform.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Behaviour;
class Camera;
class Canvas;
class SceneObject;

/// The one drawing path: walks the loaded scenes and lays out what they show. The world (sprite
/// renderers and labels outside canvases, through the main camera) comes first, ordered by sorting
/// layer ("Default", then "UI") and order; the canvases follow, by sorting layer and order, each in
/// hierarchy order. Main thread only.
class SceneDrawer {
public:
    /// A user-interface graphic as laid out on the screen, in drawing order.
    struct UiGraphic {
        Handle<Behaviour> graphic; ///< an Image, a RawImage or a Text
        Rect screenRect;           ///< pixels, origin bottom-left (as touches are)
        bool raycastTarget = false;
        bool blocksRaycasts = true; ///< no canvas group above says otherwise
        bool interactable = true;
        /// Pixels outside it are cut away (a scroll view's viewport); everywhere by default.
        Rect clip{-std::numeric_limits<float>::max() / 4, -std::numeric_limits<float>::max() / 4,
                  std::numeric_limits<float>::max() / 2, std::numeric_limits<float>::max() / 2};
    };

    /// The frame at `width` x `height` pixels.
    static DrawList Build(int width, int height);
    /// The canvases' graphics at that screen size, bottom first.
    static std::vector<UiGraphic> LayoutUi(int width, int height);
    /// The topmost raycast target under `screenPoint` (pixels, origin bottom-left) that blocks
    /// raycasts, or nothing.
    static Behaviour* Raycast(Vector2 screenPoint, int width, int height);
    /// The same over graphics already laid out, for callers that test many points of one layout.
    static Behaviour* Raycast(const std::vector<UiGraphic>& graphics, Vector2 screenPoint);
    /// The camera the world is drawn with: the "MainCamera" object's, else the first camera.
    static Camera* MainCamera();
    /// The world point (z 0) shown at `screenPoint` (pixels, origin bottom-left) through the main
    /// camera, as the world is drawn at that screen size.
    static Vector3 ScreenToWorld(Vector2 screenPoint, int width, int height);
    /// Where a world point shows (pixels, origin bottom-left): the inverse of ScreenToWorld.
    static Vector2 WorldToScreen(Vector3 world, int width, int height);
    /// Screen pixels per canvas unit: the canvas fits the screen by its height, or, with an enabled
    /// canvas scaler on it, between the width (match 0) and height (match 1) ratios to the scaler's
    /// reference resolution, in log space.
    static float CanvasScale(const Canvas& canvas, int width, int height);
    /// The object's rectangle in its canvas's units (y up, origin at the canvas's bottom-left), as
    /// drawn at that screen size (its parents' scales and turns applied); nothing outside a canvas.
    static std::optional<Rect> CanvasRect(const SceneObject& object, int width, int height);
    /// Where an object's pivot is drawn (pixels, origin bottom-left; its parents' scales and
    /// positions as the drawing path applies them) and its canvas's pixels per canvas unit.
    struct Pivot {
        Vector2 screen{};
        float pixelsPerUnit = 1;
        /// The scales of the objects above, at which a move of its anchored position is drawn.
        Vector2 parentScale{1, 1};
    };
    /// Nothing outside a canvas, or for a canvas itself.
    static std::optional<Pivot> PivotOnScreen(const SceneObject& object, int width, int height);
    /// Brings an interface object's anchored and local positions in line as the drawing does at that
    /// screen size (see RectTransform::Align); nothing outside a canvas.
    static void AlignPositions(SceneObject& object, int width, int height);
    /// Order of a sorting layer name: "Default" 0, "UI" 1, any other 0.
    static int SortingLayerOrder(const std::string& name);
};

} // namespace engine
