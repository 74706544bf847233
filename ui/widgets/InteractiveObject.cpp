/*
 * Handles each pointer event in a fixed order: own state, own listeners, then the ancestors'
 * handlers through ForwardToParents. Clicks also feed a tap counter kept between calls, and Update
 * polls for a changed parent against the one recorded in Awake.
 */
#include "ui/widgets/InteractiveObject.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace game::ui {

bool InteractiveObject::Active() const { return gameObject() != nullptr && gameObject()->activeInHierarchy(); }

void InteractiveObject::SetActive(bool active) {
    if (gameObject() != nullptr) {
        gameObject()->SetActive(active);
    }
}

// Recording the starting parent here keeps the first Update from reporting it as a change.
void InteractiveObject::Awake() { m_Parent = engine::Handle<engine::SceneObject>(gameObject()->parent()); }

void InteractiveObject::Update() {
    engine::SceneObject* parent = gameObject()->parent();
    if (parent != m_Parent.Get()) {
        // Stored before the event is raised, so a listener that moves the object again is noticed
        // at the next Update.
        m_Parent = engine::Handle<engine::SceneObject>(parent);
        ParentChanged.Invoke(this, parent);
    }
}

void InteractiveObject::OnPointerClick(engine::PointerEventData& eventData) {
    Click.Invoke(this, eventData);
    const float now = engine::Time::time(); // game time: taps during a pause all count as quick
    // m_LastTapTime starts at -1000, so the very first tap falls through to the else branch and
    // begins a run.
    if (now - m_LastTapTime < m_DoubleClickDelay) {
        ++m_TapCount;
        m_LastTapTime = now;
        // Equality gives one double click per run: taps at 1.0, 1.2 and 1.4 s count 1, 2, 3, and
        // only the second fires.
        if (m_TapCount == 2) {
            OnPointerDoubleClick(eventData);
        }
    } else {
        m_TapCount = 1;
        m_LastTapTime = now;
    }
    ForwardToParents<engine::IPointerClickHandler>(
        [&](engine::IPointerClickHandler& h) { h.OnPointerClick(eventData); });
}

void InteractiveObject::OnPointerDown(engine::PointerEventData& eventData) {
    // Set before the event, so PointerDown listeners already see IsPressed as true; OnPointerUp
    // clears it in the same order.
    m_IsPressed = true;
    PointerDown.Invoke(this, eventData);
    ForwardToParents<engine::IPointerDownHandler>([&](engine::IPointerDownHandler& h) { h.OnPointerDown(eventData); });
}

void InteractiveObject::OnPointerUp(engine::PointerEventData& eventData) {
    m_IsPressed = false;
    PointerUp.Invoke(this, eventData);
    ForwardToParents<engine::IPointerUpHandler>([&](engine::IPointerUpHandler& h) { h.OnPointerUp(eventData); });
}

void InteractiveObject::OnPointerEnter(engine::PointerEventData& eventData) {
    PointerEnter.Invoke(this, eventData);
    ForwardToParents<engine::IPointerEnterHandler>(
        [&](engine::IPointerEnterHandler& h) { h.OnPointerEnter(eventData); });
}

void InteractiveObject::OnPointerExit(engine::PointerEventData& eventData) {
    // m_IsPressed is left alone here: leaving the object does not end a press.
    PointerExit.Invoke(this, eventData);
    ForwardToParents<engine::IPointerExitHandler>([&](engine::IPointerExitHandler& h) { h.OnPointerExit(eventData); });
}

} // namespace game::ui
