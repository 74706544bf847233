#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

/// A clickable control: a click reaches onClick only while the button accepts clicks and its object
/// is active. Taps reach it as pointer clicks, unless a canvas group above is not interactable.
class Button : public Behaviour, public IPointerClickHandler {
public:
    bool interactable = true;
    EngineEvent<> onClick;

    /// What a tap on the button does (the input layer and tests call it).
    void Click() {
        if (interactable && gameObject() != nullptr && gameObject()->activeInHierarchy()) {
            onClick.Invoke();
        }
    }
    void OnPointerClick(PointerEventData& /*eventData*/) override {
        if (EventSystem::GroupsAllowInteraction(gameObject())) {
            Click();
        }
    }
};

} // namespace engine
