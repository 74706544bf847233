/*
 * Turns drags and leftover velocity into the content's anchored position, clamping each position
 * before it is written. The start of a drag records where pointer and content were, and later drag
 * events work from that pair. The late step coasts while no drag is on, or measures velocity
 * during one, by comparing the content with where it stood a frame earlier. That same comparison
 * decides whether listeners hear of a move.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector2 SizeOf(const RectTransform* rect) {
    if (rect == nullptr || rect->gameObject() == nullptr) {
        return {};
    }
    if (auto laid =
            SceneDrawer::CanvasRect(*rect->gameObject(), Application::screenWidth(), Application::screenHeight())) {
        return {laid->width, laid->height};
    }
    // With no canvas rectangle, `sizeDelta` stands in; it equals the full size only where the two
    // anchors coincide.
    return rect->sizeDelta;
}

} // namespace

Vector2 ScrollRect::ViewportSize() const {
    RectTransform* view = viewport.Get();
    // Without a viewport of its own, the view scrolls inside its own object's rectangle.
    if (view == nullptr && gameObject() != nullptr) {
        view = gameObject()->GetComponent<RectTransform>();
    }
    return SizeOf(view);
}

Vector2 ScrollRect::ContentSize() const { return SizeOf(content.Get()); }

Vector2 ScrollRect::Clamp(Vector2 p) const {
    const Vector2 view = ViewportSize();
    const Vector2 size = ContentSize();
    // Content smaller than the viewport gets a limit of 0 and stays at its start. A 400 high view
    // over 1000 high content lets y run from 0 to 600.
    const float maxX = std::max(0.0f, size.x - view.x);
    const float maxY = std::max(0.0f, size.y - view.y);
    return {std::clamp(p.x, -maxX, 0.0f), std::clamp(p.y, 0.0f, maxY)};
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return {};
    }
    const Vector2 view = ViewportSize();
    const Vector2 size = ContentSize();
    const float rangeX = size.x - view.x;
    const float rangeY = size.y - view.y;
    const Vector2 p = c->anchoredPosition;
    // With a range of 600, y 0 gives 1, y 150 gives 0.75 and y 600 gives 0. An axis without range
    // reports its start, 0 across and 1 up, which also avoids dividing by zero.
    return {rangeX > 0 ? -p.x / rangeX : 0.0f, rangeY > 0 ? 1.0f - p.y / rangeY : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const Vector2 view = ViewportSize();
    const Vector2 size = ContentSize();
    // The inverse of `normalizedPosition`: 0.75 over a range of 600 gives y 150. Velocity is
    // untouched, so a coasting view carries on from here.
    c->anchoredPosition =
        Clamp({-n.x * std::max(0.0f, size.x - view.x), (1.0f - n.y) * std::max(0.0f, size.y - view.y)});
}

// Takes the scale of the nearest canvas at or above this object with a positive reference height,
// or 1 when there is none. Drags divide by it: at scale 2, 30 pixels move the content 15 units.
float ScrollRect::PixelsPerUnit() const {
    for (const SceneObject* o = gameObject(); o != nullptr; o = o->parent()) {
        if (auto* canvas = o->GetComponent<Canvas>(); canvas != nullptr && canvas->referenceResolution.y > 0) {
            return SceneDrawer::CanvasScale(*canvas, Application::screenWidth(), Application::screenHeight());
        }
    }
    return 1;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (content.Get() == nullptr) {
        return;
    }
    m_dragging = true;
    // Catching the content ends its coasting.
    velocity = {};
    m_pointerStart = eventData.pressPosition; // the content stays under the finger from where it went down
    m_contentStart = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!m_dragging || c == nullptr) {
        return;
    }
    const float scale = PixelsPerUnit();
    // Measured from the start of the drag, not from the last event, so clamping does not add up: a
    // pointer 50 units past the edge must come back those 50 before the content moves.
    Vector2 p = m_contentStart;
    if (horizontal) {
        p.x += (eventData.position.x - m_pointerStart.x) / scale;
    }
    if (vertical) {
        p.y += (eventData.position.y - m_pointerStart.y) / scale;
    }
    c->anchoredPosition = Clamp(p);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { m_dragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    if (!m_dragging && (velocity.x != 0 || velocity.y != 0) && dt > 0) {
        if (inertia) {
            // Raising the rate to `dt` makes the slowing independent of frame rate: at 0.135,
            // 13.5% of the speed is left after one second, however many frames it took.
            velocity = velocity * std::pow(decelerationRate, dt);
            // Exponential decay only creeps towards zero, so less than one unit per second counts
            // as stopped.
            if (std::abs(velocity.x) < 1) {
                velocity.x = 0;
            }
            if (std::abs(velocity.y) < 1) {
                velocity.y = 0;
            }
        } else {
            velocity = {};
        }
        const Vector2 wanted{c->anchoredPosition.x + velocity.x * dt, c->anchoredPosition.y + velocity.y * dt};
        const Vector2 held = Clamp(wanted);
        // A clamped axis has hit its edge and loses its speed; the other axis keeps coasting.
        if (held.x != wanted.x) {
            velocity.x = 0;
        }
        if (held.y != wanted.y) {
            velocity.y = 0;
        }
        c->anchoredPosition = held;
    }
    if (m_dragging && inertia && dt > 0 && m_hasPrevious) {
        const Vector2 moved{(c->anchoredPosition.x - m_previousPosition.x) / dt,
                            (c->anchoredPosition.y - m_previousPosition.y) / dt};
        // Smooths the measured speed: at `dt` 0.02, `k` is 0.2, so 100 heading for 600 becomes
        // 200. Frames of 0.1 s or longer take the new speed whole, and a finger held still lets it
        // fade before release.
        const float k = std::min(1.0f, dt * 10);
        velocity = {velocity.x + (moved.x - velocity.x) * k, velocity.y + (moved.y - velocity.y) * k};
    }
    const Vector2 now = c->anchoredPosition;
    // Compares positions, so moves written by other code are reported too. The first pass only
    // records a starting point and raises nothing.
    if (!m_hasPrevious || now.x != m_previousPosition.x || now.y != m_previousPosition.y) {
        const bool first = !m_hasPrevious;
        // Stored before the event is raised, so a listener that moves the content again is noticed
        // in the next late step.
        m_previousPosition = now;
        m_hasPrevious = true;
        if (!first) {
            onValueChanged.Invoke(normalizedPosition());
        }
    }
}

} // namespace engine
