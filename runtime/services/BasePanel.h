#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace Kelvra {

/// The panel states, as bit values.
enum class PanelState : std::uint32_t { None = 0, Enter = 1, Exit = 2, Pause = 4, Resume = 8 };

namespace LayoutExtension {
/// Shows the group (opaque, reacting to and blocking input) or hides it (transparent, neither).
void SetActive(engine::CanvasGroup* group, bool active);
} // namespace LayoutExtension

/// Base of the framework's own panels: four transitions guarded by a small state machine, each running
/// a hook and then raising its event. Main thread only.
class BasePanel : public engine::Behaviour {
public:
    /// The panel's rectangle and control group; taken from the panel's own object when not set.
    engine::Handle<engine::RectTransform> PanelRect;
    engine::Handle<engine::CanvasGroup> PanelGroup;

    engine::EngineEvent<> OnEnterEvent;
    engine::EngineEvent<> OnExitEvent;
    engine::EngineEvent<> OnPauseEvent;
    engine::EngineEvent<> OnResumeEvent;

    PanelState CurrentPanelState() const noexcept { return m_state; }

    bool Enter();
    bool Exit();
    bool Pause();
    bool Resume();

    bool CanEnter() const noexcept;
    bool CanExit() const noexcept;
    bool CanPause() const noexcept;
    bool CanResume() const noexcept;

    /// Binds the panel's rectangle and group from its own object, then hides the group.
    void Awake() override;

protected:
    /// Fills PanelRect and PanelGroup from the object's own components when they are not set.
    virtual void OnValidate();
    virtual void OnEnter();
    virtual void OnExit();
    virtual void OnPause();
    virtual void OnResume();

    void SetCurrentPanelState(PanelState state) noexcept { m_state = state; }

private:
    bool Allowed(PanelState sources) const noexcept;
    void BringToFront();

    PanelState m_state = PanelState::None;
};

} // namespace Kelvra
