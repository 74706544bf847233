#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

/// Alpha and interaction of a whole user-interface subtree: the alpha multiplies down the tree,
/// a group that does not block raycasts lets touches through, one that is not interactable keeps
/// its buttons from clicking.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
