/*
 * Drives a panel through enter, exit, pause and resume, and shows or hides it through its canvas
 * group. Each transition first checks the current state against a mask of allowed source states
 * and returns false, changing nothing, when it does not fit. Otherwise it runs the virtual hook,
 * stores the new state and raises the event, in that order. Awake has to bind the components
 * before the group can be hidden.
 */
#include "runtime/services/BasePanel.h"

#include "engine/scene/SceneObject.h"

namespace Kelvra {

namespace {
constexpr PanelState operator|(PanelState a, PanelState b) noexcept {
    return static_cast<PanelState>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr PanelState EnterSources = PanelState::Exit;
// The mask is 1 | 8 = 9. A paused panel (4) shares no bit with it, so it must be resumed before it
// can exit.
constexpr PanelState ExitSources = PanelState::Enter | PanelState::Resume;
constexpr PanelState PauseSources = PanelState::Enter | PanelState::Resume;
constexpr PanelState ResumeSources = PanelState::Pause;
} // namespace

namespace LayoutExtension {
void SetActive(engine::CanvasGroup* group, bool active) {
    if (group == nullptr) {
        return;
    }
    group->alpha = active ? 1.0f : 0.0f;
    group->interactable = active;
    group->blocksRaycasts = active;
}
} // namespace LayoutExtension

// Example: in state Resume (8), Pause passes because 8 & 9 is not zero, while Enter fails because
// 8 & 2 is zero.
bool BasePanel::Allowed(PanelState sources) const noexcept {
    // A panel that never moved (None) accepts every transition.
    return m_state == PanelState::None ||
           (static_cast<std::uint32_t>(m_state) & static_cast<std::uint32_t>(sources)) != 0;
}

bool BasePanel::CanEnter() const noexcept { return Allowed(EnterSources); }
bool BasePanel::CanExit() const noexcept { return Allowed(ExitSources); }
bool BasePanel::CanPause() const noexcept { return Allowed(PauseSources); }
bool BasePanel::CanResume() const noexcept { return Allowed(ResumeSources); }

void BasePanel::BringToFront() {
    if (auto* rect = PanelRect.Get()) {
        rect->SetAsLastSibling();
    }
}

bool BasePanel::Enter() {
    if (!CanEnter()) {
        return false;
    }
    BringToFront();
    // The hook still sees the old state, and a hook that throws leaves it in place. Listeners run
    // after the store, so they see Enter and may start another transition themselves.
    OnEnter();
    m_state = PanelState::Enter;
    if (OnEnterEvent.HasListeners()) {
        OnEnterEvent.Invoke();
    }
    return true;
}

bool BasePanel::Exit() {
    if (!CanExit()) {
        return false;
    }
    OnExit();
    m_state = PanelState::Exit;
    if (OnExitEvent.HasListeners()) {
        OnExitEvent.Invoke();
    }
    return true;
}

bool BasePanel::Pause() {
    if (!CanPause()) {
        return false;
    }
    OnPause();
    m_state = PanelState::Pause;
    if (OnPauseEvent.HasListeners()) {
        OnPauseEvent.Invoke();
    }
    return true;
}

bool BasePanel::Resume() {
    if (!CanResume()) {
        return false;
    }
    BringToFront();
    OnResume();
    m_state = PanelState::Resume;
    if (OnResumeEvent.HasListeners()) {
        OnResumeEvent.Invoke();
    }
    return true;
}

void BasePanel::Awake() {
    OnValidate();
    // Hides the group without touching the state, which is still None unless something has moved
    // the panel.
    LayoutExtension::SetActive(PanelGroup.Get(), false);
}

void BasePanel::OnValidate() {
    if (!PanelRect) {
        PanelRect = gameObject()->GetComponent<engine::RectTransform>();
    }
    if (!PanelGroup) {
        PanelGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    }
}

void BasePanel::OnEnter() { LayoutExtension::SetActive(PanelGroup.Get(), true); }

void BasePanel::OnExit() { LayoutExtension::SetActive(PanelGroup.Get(), false); }

// Only raycast blocking is switched off: the group keeps its alpha and interactable values, so a
// paused panel stays visible.
void BasePanel::OnPause() {
    if (auto* group = PanelGroup.Get()) {
        group->blocksRaycasts = false;
    }
}

void BasePanel::OnResume() {
    if (auto* group = PanelGroup.Get()) {
        group->blocksRaycasts = true;
    }
}

} // namespace Kelvra
