#pragma once
// The screen shapes a play is checked at, and what the drawing path shows on them.

#include "engine/core/Application.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "game/field/board/BubbleScreen.h"
#include "ui/windows/LoadSplashUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace game::app::test {

/// A phone at the reference size, a tall phone, a pad.
struct ScreenShape {
    int width;
    int height;
};
inline constexpr ScreenShape ScreenShapes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};
/// "1080x2340": a screen's name in a trace or a test's name.
inline std::string ShapeText(ScreenShape shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

/// The same as a parameterised test's name.
inline std::string ShapeName(const ::testing::TestParamInfo<ScreenShape>& info) { return ShapeText(info.param); }

/// The object at `path` below `root`, by child names.
inline const engine::SceneObject* At(const engine::SceneObject& root, std::string_view path) {
    const engine::SceneObject* object = &root;
    while (object != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        object = object->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return object;
}

/// The play's screen at that size, and the game's camera over it, before the play opens.
inline void UseScreen(ScreenShape shape) {
    engine::Application::SetScreen(shape.width, shape.height, 480.0f);
    ScreenFacts facts;
    facts.width = facts.resolutionWidth = shape.width;
    facts.height = facts.resolutionHeight = shape.height;
    BubbleScreen::Configure(facts);
    // The one main camera, sized for this screen as the start-up sizes it.
    if (engine::Camera* camera = engine::SceneDrawer::MainCamera()) {
        camera->orthographicSize = BubbleScreen::CameraSize();
    } else {
        ui::LoadSplashUI::CreateCamera();
    }
}
/// The topmost veil's clear circle as drawn now: its centre in pixels from the bottom-left (as
/// touches are) and its radius in pixels.
inline std::optional<engine::Spotlight> DrawnSpotlight() {
    const int height = engine::Application::screenHeight();
    const engine::DrawList frame = engine::SceneDrawer::Build(engine::Application::screenWidth(), height);
    for (auto it = frame.commands.rbegin(); it != frame.commands.rend(); ++it) {
        if (it->spotlight) {
            engine::Spotlight spot = *it->spotlight;
            spot.centerY = static_cast<float>(height) - spot.centerY;
            return spot;
        }
    }
    return std::nullopt;
}
/// Where the graphic on the object is laid out now (pixels, origin bottom-left); nothing when none is.
inline std::optional<engine::Rect> DrawnRect(const engine::SceneObject& object) {
    for (const engine::SceneDrawer::UiGraphic& g :
         engine::SceneDrawer::LayoutUi(engine::Application::screenWidth(), engine::Application::screenHeight())) {
        if (const engine::Behaviour* graphic = g.graphic.Get();
            graphic != nullptr && graphic->gameObject() == &object) {
            return g.screenRect;
        }
    }
    return std::nullopt;
}
/// Inside the application's screen, with a pixel of slack for rounding.
inline bool OnScreen(const engine::Rect& r) {
    return r.x >= -1 && r.y >= -1 && r.x + r.width <= static_cast<float>(engine::Application::screenWidth()) + 1 &&
           r.y + r.height <= static_cast<float>(engine::Application::screenHeight()) + 1;
}
/// Where a world point shows on the application's screen (pixels, origin bottom-left).
inline engine::Vector2 ScreenOf(engine::Vector3 world) {
    return engine::SceneDrawer::WorldToScreen(world, engine::Application::screenWidth(),
                                              engine::Application::screenHeight());
}

} // namespace game::app::test
