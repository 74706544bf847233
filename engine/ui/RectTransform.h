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
    Rect Layout(const Rect& parent) const noexcept { return LayoutAt(parent, anchoredPosition); }
    /// The same at another anchored position.
    Rect LayoutAt(const Rect& parent, Vector2 anchored) const noexcept {
        const Vector2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
                           (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
        const Vector2 anchorAtPivot = AnchorAtPivot();
        const Vector2 pivotAt{parent.x + anchorAtPivot.x * parent.width + anchored.x,
                              parent.y + anchorAtPivot.y * parent.height + anchored.y};
        return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
    }

    // The object's local position is its pivot seen from its parent's pivot, in the parent's units:
    // the same place as the anchored position, said another way. Either may be written (window logic
    // and tweens move the local position); the layout brings the other in line.

    /// Where the object is placed in `parent`, whose pivot is `parentPivot`, as an anchored position:
    /// its anchored position, unless only its local position was written since the two were last in
    /// line; then where that local position says.
    Vector2 PlacedPosition(const Rect& parent, Vector2 parentPivot) const noexcept {
        if (!LocalMoved()) {
            return anchoredPosition;
        }
        const Vector2 local = gameObject()->localPosition.xy();
        const Vector2 from = AnchorFromParentPivot(parent, parentPivot);
        return {local.x - from.x, local.y - from.y};
    }
    /// Brings the anchored and the local position in line, as the layout places the object.
    void Align(const Rect& parent, Vector2 parentPivot) noexcept {
        anchoredPosition = PlacedPosition(parent, parentPivot);
        const Vector2 from = AnchorFromParentPivot(parent, parentPivot);
        Vector3& local = gameObject()->localPosition;
        local.x = from.x + anchoredPosition.x;
        local.y = from.y + anchoredPosition.y;
        m_alignedLocal = local.xy();
        m_alignedAnchored = anchoredPosition;
        m_aligned = true;
    }
    /// Sets the anchored position, and it holds over a local position written before (a layout
    /// group placing its children every frame).
    void SetAnchoredPosition(Vector2 anchored) noexcept {
        anchoredPosition = anchored;
        m_aligned = false;
    }
    /// Moves the object by `delta` units of its parent, through whichever position holds.
    void MoveBy(Vector2 delta) noexcept {
        Vector3& local = gameObject()->localPosition;
        if (LocalMoved()) {
            local.x += delta.x;
            local.y += delta.y;
            return;
        }
        const bool inLine = m_aligned && anchoredPosition == m_alignedAnchored && local.xy() == m_alignedLocal;
        anchoredPosition = {anchoredPosition.x + delta.x, anchoredPosition.y + delta.y};
        if (inLine) {
            local.x += delta.x;
            local.y += delta.y;
            m_alignedLocal = local.xy();
            m_alignedAnchored = anchoredPosition;
        }
    }

    /// Draws the object in front of its siblings.
    void SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
    int GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }

private:
    Vector2 AnchorAtPivot() const noexcept {
        return {anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    }
    /// The anchor point under the pivot, seen from the parent's pivot.
    Vector2 AnchorFromParentPivot(const Rect& parent, Vector2 parentPivot) const noexcept {
        const Vector2 anchor = AnchorAtPivot();
        return {(anchor.x - parentPivot.x) * parent.width, (anchor.y - parentPivot.y) * parent.height};
    }
    /// Only the local position was written since the layout last brought the two in line. Until the
    /// first layout the anchored position holds, as templates are authored by it.
    bool LocalMoved() const noexcept {
        return m_aligned && anchoredPosition == m_alignedAnchored && gameObject()->localPosition.xy() != m_alignedLocal;
    }
    bool m_aligned = false;
    Vector2 m_alignedLocal{};
    Vector2 m_alignedAnchored{};
};

} // namespace engine
