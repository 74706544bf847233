#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// A scroll view: its content rectangle moves inside the viewport rectangle, dragged by the pointer
/// and carried on by its velocity after the finger lifts (inertia, slowing by `decelerationRate`
/// per second of unscaled time). The content is held within its range: top-left anchored, its
/// anchored position runs from (-(content width - viewport width), 0) to (0, content height -
/// viewport height). The viewport clips what the content draws and what it catches.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Canvas units per second.
    Vector2 velocity{};
    /// Raised, with the normalised position, in the frame's late step after the content moved.
    EngineEvent<Vector2> onValueChanged;

    /// 0 at the left and at the bottom, 1 at the right and at the top (the start of a vertical list).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() noexcept { velocity = {}; }
    /// The viewport's size in canvas units (its own rectangle as laid out in its canvas).
    Vector2 ViewportSize() const;
    Vector2 ContentSize() const;
    bool IsDragging() const noexcept { return m_dragging; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    /// The anchored position held within the content's range.
    Vector2 Clamp(Vector2 position) const;
    float PixelsPerUnit() const;

    bool m_dragging = false;
    Vector2 m_pointerStart{};
    Vector2 m_contentStart{};
    Vector2 m_previousPosition{};
    bool m_hasPrevious = false;
};

} // namespace engine
