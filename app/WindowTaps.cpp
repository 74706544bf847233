/*
 * Turns the scripted player's wish to tap something into touches, provided the target can be seen.
 * The tap functions ask SeenTapPoint for a place, and TouchReaches answers the same question for a
 * point the caller has chosen. Both report to Refused or Seen, which keep one wait per control and
 * window; a wait that lasts too long becomes the failure line that callers poll with
 * UnseenFailure. Touches leave through FeedPlayerTouch. The waits, the failure and the sink are
 * static, so they outlive a single call.
 */
#include "app/WindowTaps.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/hub/LogicBase.h"
#include "ui/windows/WindowUIManager.h"

#include <fmt/format.h>

#include <map>

namespace game::app {

namespace {

/// Frames between two refusals of one control after which its wait starts again (its callers
/// retry far more often while they wait).
constexpr int WaitGapFrames = 60;

// Frame numbers of the first and the latest refusal in one unbroken wait. A last of 0 marks an
// entry that was just created.
struct Wait {
    int first = 0;
    int last = 0;
};

struct UnseenState {
    std::string failure;
    std::map<std::string, Wait, std::less<>> waits; ///< by "CONTROL in WINDOW"
};

UnseenState& State() {
    static UnseenState state;
    static const engine::ResetOnce once{"app::UnseenTaps", [] { state = {}; }};
    return state;
}

std::string Key(std::string_view control, std::string_view window) { return fmt::format("{} in {}", control, window); }

// Ends the wait, so that a later refusal of the same control starts with the full grace again.
void Seen(std::string_view control, std::string_view window) {
    if (auto it = State().waits.find(Key(control, window)); it != State().waits.end()) {
        State().waits.erase(it);
    }
}

void Refused(std::string_view control, std::string_view window, const std::string& reason) {
    const int now = engine::Time::frameCount();
    Wait& wait = State().waits[Key(control, window)];
    // Refusals at most 60 frames apart belong to one wait. A control refused at frames 100, 130,
    // 160, 190 and 220 has waited 120 frames and fails the run at 220. If frame 161 were the next
    // refusal after 100, the gap of 61 would start the wait anew at 161.
    if (wait.last == 0 || now - wait.last > WaitGapFrames) {
        wait.first = now;
    }
    wait.last = now;
    if (now - wait.first >= UnseenGraceFrames) {
        FailUnseen(control, window, reason);
    }
}

/// The button of that name: the window's reference table first, else the first object of that name below it.
engine::Button* FindButton(engine::SceneObject& window, const std::string& name) {
    if (auto* logic = window.GetComponent<LogicBase>()) {
        if (engine::Button* button = logic->GetUIButton(name)) {
            return button;
        }
    }
    for (const auto& child : window.children()) {
        // An object of the right name without a Button does not end the search; it goes on below
        // that object. The recursion also asks the reference table of any nested logic it passes.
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

// Climbs the parents from the object, which itself counts as a match. A null object gives false,
// and TouchReaches relies on that when no target lies under the point.
bool IsAtOrBelow(const engine::SceneObject* object, const engine::SceneObject* top) {
    for (; object != nullptr; object = object->parent()) {
        if (object == top) {
            return true;
        }
    }
    return false;
}

/// Whether anything of the object is drawn: a graphic at or below it shown with some alpha, inside the screen.
bool DrawsSomething(const engine::SceneObject& object, int width, int height) {
    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const auto& graphic : engine::SceneDrawer::LayoutUi(width, height)) {
        const engine::Behaviour* drawn = graphic.graphic.Get();
        if (drawn != nullptr && IsAtOrBelow(drawn->gameObject(), &object) &&
            engine::Visibility::DrawnAlpha(*drawn) > 0) {
            const engine::Rect& r = graphic.screenRect;
            // The overlap has to be real: a graphic 50 wide at x = -50 ends exactly at 0 and does
            // not count as on screen.
            if (r.x < screen.width && r.y < screen.height && r.x + r.width > 0 && r.y + r.height > 0) {
                return true;
            }
        }
    }
    return false;
}

std::function<void(const engine::Touch&)>& Sink() {
    static std::function<void(const engine::Touch&)> sink;
    static const engine::ResetOnce once{"app::PlayerTouchSink", [] { sink = nullptr; }};
    return sink;
}

} // namespace

void FeedPlayerTouch(const engine::Touch& touch) {
    // The sink replaces the engine's input and does not add to it, so a touch goes one way or the
    // other. Setting an empty function restores the direct way.
    if (Sink()) {
        Sink()(touch);
    } else {
        engine::Input::FeedTouch(touch);
    }
}

void SetPlayerTouchSink(std::function<void(const engine::Touch&)> sink) { Sink() = std::move(sink); }

bool HasPlayerTouchSink() { return static_cast<bool>(Sink()); }

const std::string& UnseenFailure() { return State().failure; }

void ClearUnseenTaps() { State() = {}; }

void FailUnseen(std::string_view control, std::string_view window, const std::string& reason) {
    // Keeps the first failure, since later ones may just follow from it.
    if (State().failure.empty()) {
        State().failure = fmt::format("the player cannot see {} in {} (reason: {})", control, window, reason);
    }
}

std::string WindowOf(const engine::SceneObject* object) {
    // Open windows are tried before the root, because a window may sit below a root whose name
    // says less. A null object matches no window and ends as "nothing".
    if (const ui::WindowUIManager* manager = ui::WindowUIManager::Existing()) {
        for (const auto& [name, window] : manager->windows) {
            if (window.Get() != nullptr && IsAtOrBelow(object, window.Get())) {
                return name;
            }
        }
    }
    const engine::SceneObject* root = object;
    while (root != nullptr && root->parent() != nullptr) {
        root = root->parent();
    }
    return root != nullptr ? root->name() : "nothing";
}

std::optional<engine::Vector2> SeenTapPoint(const engine::SceneObject* object, std::string_view where) {
    // No object means no wait is counted, so a missing control does not fail the run through here.
    // Waits go by name: two objects of the same name in one window share one.
    if (object == nullptr) {
        return std::nullopt;
    }
    const engine::TapVisibility seen = engine::Visibility::OfControl(*object);
    const std::string window = where.empty() ? WindowOf(object) : std::string(where);
    if (!seen.Visible()) {
        Refused(object->name(), window, seen.Why());
        return std::nullopt;
    }
    Seen(object->name(), window);
    return seen.point;
}

bool TouchReaches(engine::Vector2 point, const engine::SceneObject* control, std::string_view name,
                  std::string_view window) {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    std::string reason;
    // The checks run in order and the first that fails gives the reason. An undrawn control is
    // therefore reported as such, even if something else also covers it. A target below the
    // control, such as a label on a button, counts as reaching it.
    if (control == nullptr) {
        const engine::TapVisibility open = engine::Visibility::OfOpenPoint(point, width, height);
        reason = open.Visible() ? "" : open.Why();
    } else if (!engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}.Contains(point)) {
        reason = "off screen";
    } else if (!DrawsSomething(*control, width, height)) {
        reason = "not drawn";
    } else if (const engine::SceneObject* target = engine::EventSystem::TargetAt(point, width, height);
               !IsAtOrBelow(target, control)) {
        reason = "covered by " + (target != nullptr ? target->name() : std::string("nothing"));
    }
    if (!reason.empty()) {
        Refused(name, window, reason);
        return false;
    }
    Seen(name, window);
    return true;
}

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
    // The window is left out here, so SeenTapPoint finds its name through WindowOf for the failure
    // line. The returns above count no wait: a closed window or an absent button is just "not
    // yet".
    return SeenTapPoint(target->gameObject());
}

bool TapObject(const engine::SceneObject* object, std::string_view window) {
    const auto point = SeenTapPoint(object, window);
    if (!point) {
        return false;
    }
    // Down and up go out together at one point. When the control was refused above, the caller is
    // expected to try again on a later frame, which is what makes the wait grow.
    FeedPlayerTouch({0, *point, engine::TouchPhase::Began});
    FeedPlayerTouch({0, *point, engine::TouchPhase::Ended});
    return true;
}

bool TapWindowButton(const std::string& window, const std::string& button) {
    // False covers both an absent button and an unseen one, but the unseen one alone counts
    // towards the grace.
    const auto point = WindowButtonCentre(window, button);
    if (!point) {
        return false;
    }
    FeedPlayerTouch({0, *point, engine::TouchPhase::Began});
    FeedPlayerTouch({0, *point, engine::TouchPhase::Ended});
    return true;
}

} // namespace game::app
