#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/ui/PointerEvents.h"
#include "ui/widgets/ComponentBehaviour.h"

namespace game::ui {

/// A pointer widget: turns the engine's pointer events into its own events, counts double taps
/// (two taps less than 0.35 s of game time apart), passes every pointer event on to the pointer
/// handlers of all its ancestors (the nearest first) and reports a new parent.
class InteractiveObject : public ComponentBehaviour,
                          public engine::IPointerClickHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
public:
    using PointerEvent = engine::EngineEvent<InteractiveObject*, engine::PointerEventData&>;

    PointerEvent Click;
    PointerEvent PointerDown;
    PointerEvent PointerUp;
    PointerEvent PointerEnter;
    PointerEvent PointerExit;
    engine::EngineEvent<InteractiveObject*, engine::SceneObject*> ParentChanged;

    /// Raises Click alone.
    void PerformClick(engine::PointerEventData& eventData) { Click.Invoke(this, eventData); }
    /// Whether the object is active in the hierarchy; setting activates or deactivates it.
    bool Active() const;
    void SetActive(bool active);
    bool IsPressed() const noexcept { return m_IsPressed; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// The second tap of a quick run.
    virtual void OnPointerDoubleClick(engine::PointerEventData& /*eventData*/) {}
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    void Awake() override;
    void Update() override;

protected:
    /// Every handler of kind H on every ancestor, nearest first, in component order.
    template <typename H, typename Call>
    void ForwardToParents(Call&& call) {
        if (gameObject() == nullptr) {
            return;
        }
        for (engine::SceneObject* o = gameObject()->parent(); o != nullptr; o = o->parent()) {
            engine::ExecuteEvents::Execute<H>(o, call);
        }
    }

    bool m_IsPressed = false;
    engine::Handle<engine::SceneObject> m_Parent;
    float m_LastTapTime = -1000;
    float m_DoubleClickDelay = 0.35f;
    int m_TapCount = 0;
};

} // namespace game::ui
