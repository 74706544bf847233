/*
 * Converts between canvas units, screen pixels and world points, and finds objects by child path.
 * Pixels are the common middle step: an object's canvas rect is scaled to pixels, and SceneDrawer
 * maps those to the world or back. The screen size is read anew on every call, so a resize needs
 * no update here.
 */
#include "tutorials/inlevel/GuideScreen.h"

#include "engine/core/Application.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::tutorials {

namespace {

// The search starts at the object itself and passes over disabled canvases, so the nearest enabled
// one wins.
const engine::Canvas* CanvasAbove(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>(); canvas != nullptr && canvas->enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

/// The object's centre in screen pixels (origin bottom-left).
std::optional<engine::Vector2> ScreenCentre(const engine::SceneObject& object) {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const engine::Canvas* canvas = CanvasAbove(object);
    const auto rect = engine::SceneDrawer::CanvasRect(object, width, height);
    if (canvas == nullptr || !rect) {
        return std::nullopt;
    }
    const float scale = engine::SceneDrawer::CanvasScale(*canvas, width, height);
    // Centre in canvas units times the scale: x 100 and width 50 at scale 2 give pixel 250.
    return engine::Vector2{(rect->x + rect->width / 2) * scale, (rect->y + rect->height / 2) * scale};
}

} // namespace

engine::Vector3 GuideScreen::ScreenToWorld(engine::Vector2 screenPoint) {
    return engine::SceneDrawer::ScreenToWorld(screenPoint, engine::Application::screenWidth(),
                                              engine::Application::screenHeight());
}

std::optional<engine::Vector3> GuideScreen::WorldOf(const engine::SceneObject& object) {
    const auto centre = ScreenCentre(object);
    if (!centre) {
        return std::nullopt;
    }
    return ScreenToWorld(*centre);
}

void GuideScreen::MoveTo(engine::SceneObject& object, engine::Vector3 world) {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = CanvasAbove(object);
    const auto centre = ScreenCentre(object);
    if (rect == nullptr || canvas == nullptr || !centre) {
        return;
    }
    const float scale = engine::SceneDrawer::CanvasScale(*canvas, width, height);
    const engine::Vector2 target = engine::SceneDrawer::WorldToScreen(world, width, height);
    // The gap is in pixels but anchoredPosition is in canvas units, hence the division: 30 pixels
    // at scale 1.5 shift it by 20. Adding the gap to the current position leaves the anchors as
    // they are.
    rect->anchoredPosition.x += (target.x - centre->x) / scale;
    rect->anchoredPosition.y += (target.y - centre->y) / scale;
}

engine::SceneObject* GuideScreen::Find(engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* at = &root;
    while (at != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        // For the last name slash is npos, so substr takes all that is left and the path becomes
        // empty, which ends the loop. An empty path returns the root itself.
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

} // namespace game::tutorials
