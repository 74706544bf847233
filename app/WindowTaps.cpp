#include "app/WindowTaps.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/hub/LogicBase.h"
#include "ui/windows/WindowUIManager.h"

namespace game::app {

namespace {

/// The button of that name: the window's reference table first, else the first object of that name below it.
engine::Button* FindButton(engine::SceneObject& window, const std::string& name) {
    if (auto* logic = window.GetComponent<LogicBase>()) {
        if (engine::Button* button = logic->GetUIButton(name)) {
            return button;
        }
    }
    for (const auto& child : window.children()) {
        if (child->name() == name) {
            if (auto* button = child->GetComponent<engine::Button>()) {
                return button;
            }
        }
        if (engine::Button* found = FindButton(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool IsAtOrBelow(const engine::SceneObject* object, const engine::SceneObject* top) {
    for (; object != nullptr; object = object->parent()) {
        if (object == top) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<engine::Vector2> WindowButtonCentre(const std::string& window, const std::string& button) {
    ui::WindowUIManager* manager = ui::WindowUIManager::Existing();
    if (manager == nullptr) {
        return std::nullopt;
    }
    auto it = manager->windows.find(window);
    engine::SceneObject* object = it != manager->windows.end() ? it->second.Get() : nullptr;
    engine::Button* target = object != nullptr ? FindButton(*object, button) : nullptr;
    if (target == nullptr) {
        return std::nullopt;
    }
    return ObjectCentre(target->gameObject());
}

std::optional<engine::Vector2> ObjectCentre(const engine::SceneObject* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    // The object's own graphic, else the first one drawn below it.
    const auto graphics = engine::SceneDrawer::LayoutUi(width, height);
    for (const auto& graphic : graphics) {
        engine::Behaviour* drawn = graphic.graphic.Get();
        if (drawn != nullptr && IsAtOrBelow(drawn->gameObject(), object)) {
            const engine::Rect& rect = graphic.screenRect;
            return engine::Vector2{rect.x + rect.width / 2, rect.y + rect.height / 2};
        }
    }
    return std::nullopt;
}

bool TapObject(const engine::SceneObject* object) {
    const auto centre = ObjectCentre(object);
    if (!centre) {
        return false;
    }
    engine::Input::FeedTouch({0, *centre, engine::TouchPhase::Began});
    engine::Input::FeedTouch({0, *centre, engine::TouchPhase::Ended});
    return true;
}

bool TapWindowButton(const std::string& window, const std::string& button) {
    const auto centre = WindowButtonCentre(window, button);
    if (!centre) {
        return false;
    }
    engine::Input::FeedTouch({0, *centre, engine::TouchPhase::Began});
    engine::Input::FeedTouch({0, *centre, engine::TouchPhase::Ended});
    return true;
}

} // namespace game::app
