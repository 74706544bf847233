#pragma once

#include "engine/DrawList.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

#include <vector>

namespace engine {

class Behaviour;
class Camera;
class SceneObject;

/// The one drawing path: walks the loaded scenes and lays out what they show. The world (sprite
/// renderers and labels outside canvases, through the main camera) comes first, ordered by sorting
/// layer ("Default", then "UI") and order; the canvases follow, by sorting layer and order, each in
/// hierarchy order. Main thread only.
class SceneDrawer {
public:
    /// A user-interface graphic as laid out on the screen, in drawing order.
    struct UiGraphic {
        Handle<Behaviour> graphic;      ///< an Image, a RawImage or a Text
        Rect screenRect;                ///< pixels, origin bottom-left (as touches are)
        bool raycastTarget = false;
        bool blocksRaycasts = true;     ///< no canvas group above says otherwise
        bool interactable = true;
    };

    /// The frame at `width` x `height` pixels.
    static DrawList Build(int width, int height);
    /// The canvases' graphics at that screen size, bottom first.
    static std::vector<UiGraphic> LayoutUi(int width, int height);
    /// The topmost raycast target under `screenPoint` (pixels, origin bottom-left) that blocks
    /// raycasts, or nothing.
    static Behaviour* Raycast(Vector2 screenPoint, int width, int height);
    /// The camera the world is drawn with: the "MainCamera" object's, else the first camera.
    static Camera* MainCamera();
    /// Order of a sorting layer name: "Default" 0, "UI" 1, any other 0.
    static int SortingLayerOrder(const std::string& name);
};

} // namespace engine
