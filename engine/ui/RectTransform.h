#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"

namespace engine {

/// A rectangle in canvas units, y up.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr bool Contains(Vector2 p) const noexcept {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// The rectangle of a user-interface object in its canvas, in canvas units, laid out against its
/// parent's rectangle: anchors are fractions of the parent, the pivot a fraction of the object.
class RectTransform final : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{};

    float width() const noexcept { return sizeDelta.x; }
    float height() const noexcept { return sizeDelta.y; }

    /// Stretches over the whole parent.
    void StretchToParent() noexcept {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {};
        sizeDelta = {};
    }
    /// This object's rectangle inside a parent rectangle (before scale).
    Rect Layout(const Rect& parent) const noexcept {
        const Vector2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
                           (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
        const Vector2 anchorAtPivot{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                                    anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
        const Vector2 pivotAt{parent.x + anchorAtPivot.x * parent.width + anchoredPosition.x,
                              parent.y + anchorAtPivot.y * parent.height + anchoredPosition.y};
        return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
    }

    /// Draws the object in front of its siblings.
    void SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
    int GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
};

} // namespace engine
