#pragma once

#include "engine/Behaviour.h"
#include "engine/EngineEvent.h"
#include "engine/SceneObject.h"

namespace engine {

/// A clickable control: a click reaches onClick only while the button accepts clicks and its object
/// is active.
class Button : public Behaviour {
public:
    bool interactable = true;
    EngineEvent<> onClick;

    /// What a tap on the button does (the input layer and tests call it).
    void Click() {
        if (interactable && gameObject() != nullptr && gameObject()->activeInHierarchy()) {
            onClick.Invoke();
        }
    }
};

} // namespace engine
