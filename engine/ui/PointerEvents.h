#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Vector.h"

#include <vector>

namespace engine {

/// One finger's pointer as the event system tracks it from down to up; handlers get it by reference.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};               ///< screen pixels, origin bottom-left
    Vector2 pressPosition{};          ///< where it went down
    Vector2 delta{};                  ///< movement since the last event
    Handle<SceneObject> pointerEnter; ///< the object under the pointer (the raycast target's)
    Handle<SceneObject> pointerPress; ///< the object that took the down (or would take the click)
    Handle<SceneObject> pointerDrag;  ///< the object that handles a drag from the press
    bool dragging = false;
    /// Cleared once a drag starts: the release then clicks nothing.
    bool eligibleForClick = false;
};

// Pointer handler kinds. A component takes an event by deriving from the kind as well as from
// Behaviour; the event system looks for the nearest object, from the raycast target up through its
// ancestors, that has an active and enabled component of the kind, and calls every such component
// on that object in component order.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

/// Finding and calling pointer handlers.
struct ExecuteEvents {
    /// The active and enabled components of `object` that handle H, in component order.
    template <typename H>
    static std::vector<H*> HandlersOn(const SceneObject* object) {
        std::vector<H*> found;
        if (object == nullptr || !object->activeInHierarchy()) {
            return found;
        }
        for (const auto& component : object->components()) {
            if (component->IsDestroying() || !component->enabled()) {
                continue;
            }
            if (auto* handler = dynamic_cast<H*>(component.get())) {
                found.push_back(handler);
            }
        }
        return found;
    }

    /// The nearest object, from `object` up through its ancestors, with a handler of H.
    template <typename H>
    static SceneObject* GetEventHandler(SceneObject* object) {
        for (SceneObject* o = object; o != nullptr; o = o->parent()) {
            if (!HandlersOn<H>(o).empty()) {
                return o;
            }
        }
        return nullptr;
    }

    /// Calls `call(handler)` on every H handler of `object`; whether there was one.
    template <typename H, typename Call>
    static bool Execute(SceneObject* object, Call&& call) {
        const Handle<SceneObject> alive(object);
        bool any = false;
        for (H* handler : HandlersOn<H>(object)) {
            if (!alive.IsAlive()) {
                break;
            }
            call(*handler);
            any = true;
        }
        return any;
    }

    /// Execute on GetEventHandler's object; returns that object, or nullptr.
    template <typename H, typename Call>
    static SceneObject* ExecuteHierarchy(SceneObject* object, Call&& call) {
        SceneObject* target = GetEventHandler<H>(object);
        if (target != nullptr) {
            Execute<H>(target, call);
        }
        return target;
    }
};

} // namespace engine
