#pragma once

#include "engine/Behaviour.h"

namespace engine {

/// Alpha and interaction of a whole user-interface subtree. State only; nothing is drawn headless.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
