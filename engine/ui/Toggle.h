#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

/// The engine's on/off control: a tap flips it while it is interactable; `graphic` (a check mark)
/// is shown while it is on.
class Toggle : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    Handle<SceneObject> graphic;
    /// Raised with the new value whenever `SetIsOn` changes it.
    EngineEvent<bool> onValueChanged;

    bool isOn() const noexcept { return m_isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    /// Changes the value and the graphic without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(PointerEventData& /*eventData*/) override {
        if (interactable && isActiveAndEnabled() && EventSystem::GroupsAllowInteraction(gameObject())) {
            SetIsOn(!m_isOn);
        }
    }

private:
    void Set(bool value, bool notify) {
        const bool changed = value != m_isOn;
        m_isOn = value;
        // The face follows every set, an unchanged one too: the layout may leave it showing the
        // other value before the first.
        if (SceneObject* shown = graphic.Get()) {
            shown->SetActive(m_isOn);
        }
        if (notify && changed) {
            onValueChanged.Invoke(m_isOn);
        }
    }

    bool m_isOn = false;
};

} // namespace engine
