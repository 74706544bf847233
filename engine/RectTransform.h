#pragma once

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace engine {

/// The rectangle of a user-interface object in its canvas, in canvas units.
class RectTransform final : public Behaviour {
public:
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{};

    float width() const noexcept { return sizeDelta.x; }
    float height() const noexcept { return sizeDelta.y; }

    /// Draws the object in front of its siblings.
    void SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
    int GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
};

} // namespace engine
