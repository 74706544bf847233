/*
 * Maps an element of a HUD canvas to the world point that the main camera shows at the same place.
 * It climbs from the element to its canvas, measures both rectangles for the current screen size,
 * and carries the element's centre over as a fraction of the view. When a step lacks what it
 * needs, a non-null object's own position is returned.
 */
#include "ui/hud/HudPosition.h"

#include "engine/core/Application.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace game::ui {

engine::Vector3 HudWorldPosition(const engine::SceneObject* object) {
    if (object == nullptr) {
        return {};
    }
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const engine::SceneObject* canvas = object;
    while (canvas != nullptr && canvas->GetComponent<engine::Canvas>() == nullptr) {
        canvas = canvas->parent();
    }
    engine::Camera* camera = engine::SceneDrawer::MainCamera();
    if (canvas == nullptr || camera == nullptr || camera->gameObject() == nullptr || width <= 0 || height <= 0) {
        return object->position();
    }
    const auto rect = engine::SceneDrawer::CanvasRect(*object, width, height);
    const auto whole = engine::SceneDrawer::CanvasRect(*canvas, width, height);
    if (!rect || !whole || whole->width <= 0 || whole->height <= 0) {
        return object->position();
    }
    // The canvas covers the camera's view: fractions of the one are fractions of the other.
    const float vx = (rect->x + rect->width / 2) / whole->width;
    const float vy = (rect->y + rect->height / 2) / whole->height;
    const float viewHeight = 2 * camera->orthographicSize;
    const float viewWidth = viewHeight * static_cast<float>(width) / static_cast<float>(height);
    const engine::Vector3 eye = camera->gameObject()->position();
    // A fraction of 0.5 lands on the camera. With orthographicSize 5 on a 1080 by 1920 screen the
    // view is 5.625 by 10, so vx 0.75 gives eye.x + 1.40625.
    return {eye.x + (vx - 0.5f) * viewWidth, eye.y + (vy - 0.5f) * viewHeight, 0};
}

} // namespace game::ui
