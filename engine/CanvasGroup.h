#pragma once

#include "engine/Behaviour.h"

namespace engine {

/// Opacity and input handling of a user-interface object and everything below it.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    /// Whether the controls below react to input.
    bool interactable = true;
    /// Whether it catches input, so what lies behind it gets none.
    bool blocksRaycasts = true;
};

} // namespace engine
