/*
 * Mirrors an engine toggle's value onto one scene object: Awake subscribes to value changes, and
 * OnDestroy drops that subscription.
 */
#include "ui/widgets/ToggleEx.h"

namespace game::ui {

void ToggleEx::Awake() {
    toggle = engine::Handle<engine::Toggle>(gameObject()->GetComponent<engine::Toggle>());
    if (engine::Toggle* engineToggle = toggle.Get()) {
        // The listener keeps a handle instead of the raw pointer, so a change arriving after this
        // component is gone finds null and does nothing.
        const engine::Handle<ToggleEx> self(this);
        m_listener = engineToggle->onValueChanged.AddListener([self](bool isOn) {
            if (ToggleEx* ex = self.Get()) {
                ex->OnValueChanged(isOn);
            }
        });
    }
}

void ToggleEx::OnDestroy() {
    if (engine::Toggle* engineToggle = toggle.Get(); engineToggle != nullptr && m_listener != 0) {
        engineToggle->onValueChanged.RemoveListener(m_listener);
    }
}

void ToggleEx::OnValueChanged(bool isOn) {
    if (engine::SceneObject* on = NoGo.Get()) {
        on->SetActive(isOn);
    } else if (engine::SceneObject* off = OffGo.Get()) {
        off->SetActive(!isOn);
    }
}

} // namespace game::ui
