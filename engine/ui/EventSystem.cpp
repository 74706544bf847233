/*
 * Turns the frame's touches into pointer handler calls on scene objects. ProcessTouches keeps one
 * record per finger id, asks TargetAt what lies under the touch and passes both to Down, Move or
 * Up, which send the enter, exit, press, click and drag calls. Hit providers are asked before the
 * drawn raycast targets. Finger records and the two flags share one state, while the provider list
 * is held apart, so Reset leaves registered providers in place.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// What is remembered about one touch from its Began to its Ended or Canceled. The same data object
// is passed to the handlers throughout, so they see a continuous press position, delta and drag
// flag.
struct Finger {
    PointerEventData data;
    std::vector<Handle<SceneObject>> hovered; ///< entered objects, the target first
};

struct State {
    std::map<int, Finger> fingers;
    // Written when a touch begins, not when it moves or lifts, so the answer outlasts the touch
    // until the next one begins, input is switched off or Reset runs.
    bool overUi = false;
    bool enabled = true;
};

State& S() {
    static ProcessState<State> state{"engine::EventSystem::State"};
    return *state;
}

std::vector<PointerHitProvider*>& Providers() {
    static ProcessState<std::vector<PointerHitProvider*>> providers{"engine::EventSystem::Providers"};
    return *providers;
}

/// Exits what the pointer left and enters what it reached, the deepest first.
void MoveHover(Finger& finger, SceneObject* target) {
    // The target and its ancestors, target first. A null target gives an empty list, so everything
    // entered earlier is exited.
    std::vector<Handle<SceneObject>> now;
    for (SceneObject* o = target; o != nullptr; o = o->parent()) {
        now.emplace_back(o);
    }
    auto contains = [](const std::vector<Handle<SceneObject>>& list, const Handle<SceneObject>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    // The finger is updated before any handler runs, so handlers already see the new pointerEnter.
    // Moving from button A to its sibling B under panel P compares {A, P} with {B, P}: A exits, B
    // enters and P hears nothing.
    const std::vector<Handle<SceneObject>> before = finger.hovered;
    finger.hovered = now;
    finger.data.pointerEnter = Handle<SceneObject>(target);
    for (const auto& old : before) {
        // An earlier exit handler may have destroyed this object, hence the check on the handle.
        if (!contains(now, old) && old.IsAlive()) {
            ExecuteEvents::Execute<IPointerExitHandler>(old.Get(),
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(finger.data); });
        }
    }
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (!contains(before, *it) && it->IsAlive()) {
            ExecuteEvents::Execute<IPointerEnterHandler>(
                it->Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(finger.data); });
        }
    }
}

// Settles who owns the press and who may be dragged later. The press goes to the nearest down
// handler or, failing that, to the nearest click handler, so an object that handles clicks alone
// can still be clicked.
void Down(Finger& finger, SceneObject* target) {
    PointerEventData& data = finger.data;
    data.pressPosition = data.position;
    data.delta = {};
    data.eligibleForClick = true;
    data.dragging = false;
    MoveHover(finger, target);
    SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (press == nullptr) {
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    }
    data.pointerPress = Handle<SceneObject>(press);
    // The drag target is fixed here for the whole touch, but nothing is sent to it until Move
    // passes the threshold.
    data.pointerDrag = Handle<SceneObject>(ExecuteEvents::GetEventHandler<IDragHandler>(target));
}

// Updates hover first, then drives the drag chosen in Down. Without a living drag target the touch
// remains a plain press, however far it travels.
void Move(Finger& finger, SceneObject* target) {
    PointerEventData& data = finger.data;
    MoveHover(finger, target);
    SceneObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || !data.pointerDrag.IsAlive()) {
        return;
    }
    if (!data.dragging) {
        // Compares squared lengths, so no root is needed. A move of (6, 7) gives 85, below 100,
        // and waits; (6, 8) gives exactly 100 and starts the drag.
        const Vector2 d{data.position.x - data.pressPosition.x, data.position.y - data.pressPosition.y};
        if (d.x * d.x + d.y * d.y < EventSystem::PixelDragThreshold * EventSystem::PixelDragThreshold) {
            return;
        }
        data.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag takes the touch: the release clicks nothing, and a pressed object other than the
        // dragged one is let go now. One that handles both keeps the touch and is let go at the lift.
        if (SceneObject* press = data.pointerPress.Get(); press != nullptr && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // With the handle empty, Up finds no pressed object and sends no second pointer-up.
            data.pointerPress.Reset();
        }
        data.eligibleForClick = false;
    }
    // The begin-drag or pointer-up handler may have destroyed the dragged object, so it is checked
    // again.
    if (data.pointerDrag.IsAlive()) {
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Ends a touch in a fixed order: pointer-up, click, end of drag, then the exits. A canceled touch
// still gets its pointer-up and end-drag calls but no click.
void Up(Finger& finger, SceneObject* target, bool canceled) {
    PointerEventData& data = finger.data;
    if (SceneObject* press = data.pointerPress.Get(); press != nullptr && data.pointerPress.IsAlive()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // The click handler is looked up from the lift point. Lifting over another child of the
        // pressed button still resolves to that button, if the child handles no clicks itself.
        SceneObject* clicked = canceled ? nullptr : ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
        // The pointer-up handler has just run and may have destroyed the object.
        if (data.eligibleForClick && clicked == press && data.pointerPress.IsAlive()) {
            ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (data.dragging && data.pointerDrag.IsAlive()) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    MoveHover(finger, nullptr); // a lifted finger hovers over nothing
}

} // namespace

// Walks from the object itself up to the root. A disabled group is ignored, and a null object
// counts as allowed. Up does not consult this before it sends a click.
bool EventSystem::GroupsAllowInteraction(const SceneObject* object) {
    for (const SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>();
            group != nullptr && group->enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

// Handles the touches in the order Input lists them, so a finger that begins and ends within one
// frame passes through Down and then Up.
void EventSystem::ProcessTouches() {
    const int count = Input::touchCount();
    if (count == 0 || !S().enabled) {
        return;
    }
    const int width = Application::screenWidth();
    const int height = Application::screenHeight();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            Finger& finger = S().fingers[touch.fingerId];
            finger.data.pointerId = touch.fingerId;
            finger.data.position = touch.position;
            SceneObject* target = TargetAt(touch.position, width, height);
            S().overUi = target != nullptr;
            Down(finger, target);
            continue;
        }
        auto it = S().fingers.find(touch.fingerId);
        if (it == S().fingers.end()) {
            continue; // went down before the event system heard of it
        }
        Finger& finger = it->second;
        // The old position is read before it is overwritten: from (100, 200) to (103, 196) the
        // delta is (3, -4).
        const Vector2 last = finger.data.position;
        finger.data.position = touch.position;
        finger.data.delta = {touch.position.x - last.x, touch.position.y - last.y};
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
            // Hit-tested again even for a stationary finger, since the objects beneath it can
            // move.
            Move(finger, TargetAt(touch.position, width, height));
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            const bool canceled = touch.phase == TouchPhase::Canceled;
            Up(finger, canceled ? nullptr : TargetAt(touch.position, width, height), canceled);
            S().fingers.erase(touch.fingerId);
        }
    }
}

namespace {

/// The best provider hit at a point, before any raycast target.
SceneObject* ProviderTargetAt(Vector2 point, bool& hit) {
    struct Ranked {
        RaycastResult hit;
        int sortPriority;
        int renderPriority;
    };
    std::vector<Ranked> ranked;
    // Iterates over a copy, so a provider that registers or unregisters during its Raycast does
    // not invalidate the loop.
    for (PointerHitProvider* provider : std::vector<PointerHitProvider*>(Providers())) {
        std::vector<RaycastResult> hits;
        provider->Raycast(point, hits);
        for (const auto& hit : hits) {
            ranked.push_back({hit, provider->sortOrderPriority(), provider->renderOrderPriority()});
        }
    }
    if (!ranked.empty()) {
        // Equal hits keep registration order, then the order the provider listed them in, because
        // the sort is stable. Distance, depth and sorting layer play no part.
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            if (a.sortPriority != b.sortPriority) {
                return a.sortPriority > b.sortPriority;
            }
            if (a.renderPriority != b.renderPriority) {
                return a.renderPriority > b.renderPriority;
            }
            return a.hit.sortingOrder > b.hit.sortingOrder;
        });
        // Reported separately from the object, since a provider's hit may carry a null gameObject.
        // Such a hit still keeps the touch from the raycast targets.
        hit = true;
        return ranked.front().hit.gameObject;
    }
    hit = false;
    return nullptr;
}

} // namespace

SceneObject* EventSystem::TargetAt(Vector2 point, int width, int height) {
    bool hit = false;
    if (SceneObject* provided = ProviderTargetAt(point, hit); hit) {
        return provided;
    }
    Behaviour* target = SceneDrawer::Raycast(point, width, height);
    return target != nullptr ? target->gameObject() : nullptr;
}

// Differs from the other overload in testing the caller's prepared graphics, which spares a layout
// when many points are tested.
SceneObject* EventSystem::TargetAt(Vector2 point, const std::vector<SceneDrawer::UiGraphic>& graphics) {
    bool hit = false;
    if (SceneObject* provided = ProviderTargetAt(point, hit); hit) {
        return provided;
    }
    Behaviour* target = SceneDrawer::Raycast(graphics, point);
    return target != nullptr ? target->gameObject() : nullptr;
}

// Stores the bare pointer without owning it. Null and already registered providers are ignored.
void EventSystem::AddHitProvider(PointerHitProvider* provider) {
    auto& providers = Providers();
    if (provider != nullptr && std::find(providers.begin(), providers.end(), provider) == providers.end()) {
        providers.push_back(provider);
    }
}

void EventSystem::RemoveHitProvider(PointerHitProvider* provider) { std::erase(Providers(), provider); }

bool EventSystem::IsPointerOverGameObject() { return S().overUi; }

void EventSystem::SetEnabled(bool enabled) {
    State& state = S();
    if (state.enabled == enabled) {
        return;
    }
    // Setting the current value again does nothing. Switching off forgets the fingers without
    // sending up, exit or end-drag calls; a finger still held afterwards has no record, so
    // ProcessTouches skips it until it begins anew.
    state.enabled = enabled;
    if (!enabled) {
        // A touch held while input goes off must not click when it lifts after input is back.
        state.fingers.clear();
        state.overUi = false;
    }
}

bool EventSystem::IsEnabled() { return S().enabled; }

// Also switches input back on, as that is the default of a fresh state.
void EventSystem::Reset() { S() = {}; }

} // namespace engine
