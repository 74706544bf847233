/*
 * Turns touches into button clicks. A touch that begins stores its raycast target by finger; when
 * the finger lifts, ProcessTouches casts again and clicks only if the same target is hit. The
 * pressed targets and the overUi flag last between frames until Reset.
 */
#include "engine/EventSystem.h"

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/SceneDrawer.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {

struct State {
    std::map<int, Handle<Behaviour>> pressed; ///< by finger
    bool overUi = false;
};

State& S() {
    static State state;
    return state;
}

bool GroupsAllowClicks(const SceneObject* object) {
    for (const SceneObject* o = object; o != nullptr; o = o->parent()) {
        // Disabled groups are ignored; one enabled group with interactable off, at any height
        // above the object, blocks the click.
        if (auto* group = o->GetComponent<CanvasGroup>(); group != nullptr && group->enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

Button* ButtonOf(SceneObject* object) {
    // A touch often lands on a picture or label inside the button, so the search climbs from the
    // target to the nearest enabled Button.
    for (SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* button = o->GetComponent<Button>(); button != nullptr && button->enabled()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

void EventSystem::ProcessTouches() {
    const int count = Input::touchCount();
    if (count == 0) {
        // Without touches overUi keeps its value, so it still describes the last touch that began.
        return;
    }
    const int width = Application::screenWidth();
    const int height = Application::screenHeight();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            Behaviour* target = SceneDrawer::Raycast(touch.position, width, height);
            S().overUi = target != nullptr;
            // A miss is stored as an empty handle, so sliding onto a button and lifting there does
            // not click it.
            S().pressed[touch.fingerId] = Handle<Behaviour>(target);
        } else if (touch.phase == TouchPhase::Ended) {
            // The handle reads as null if the target was destroyed during the press, which skips
            // the click.
            const Handle<Behaviour> pressed = S().pressed[touch.fingerId];
            S().pressed.erase(touch.fingerId);
            Behaviour* target = pressed.Get() != nullptr ? SceneDrawer::Raycast(touch.position, width, height) : nullptr;
            if (target == nullptr || target != pressed.Get() || target->gameObject() == nullptr) {
                continue;
            }
            if (Button* button = ButtonOf(target->gameObject());
                button != nullptr && GroupsAllowClicks(button->gameObject())) {
                button->Click();
            }
        } else if (touch.phase == TouchPhase::Canceled) {
            S().pressed.erase(touch.fingerId);
        }
    }
}

bool EventSystem::IsPointerOverGameObject() { return S().overUi; }

void EventSystem::Reset() { S() = {}; }

} // namespace engine
