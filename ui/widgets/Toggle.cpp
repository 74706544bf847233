/*
 * Runs a sliding switch whose state, track sprite and knob position are kept in step. Setup
 * derives the knob's two end positions from its placed x and then applies the current look through
 * SetIsDisabled. A click goes through SetIsOn, which changes the state and track at once and then
 * either moves the knob directly or starts a timed slide. The slide calls ChangeView on each step
 * and raises ValueChange at its end.
 */
#include "ui/widgets/Toggle.h"

#include "engine/scene/SceneObject.h"
#include "game/field/motion/Animators.h"

#include <cmath>

namespace game::ui::Clickable {

void Toggle::Awake() {
    InteractiveObject::Awake();
    Setup();
}

// Looks the transform up again whenever the cached handle is dead, which covers both the first
// call and a replaced knob object. Returns null without a knob, and callers then skip the
// positioning.
engine::RectTransform* Toggle::KnobTransform() {
    if (!m_KnobTransform.IsAlive()) {
        engine::Image* knob = m_Knob.Get();
        m_KnobTransform =
            knob != nullptr && knob->gameObject() != nullptr
                ? engine::Handle<engine::RectTransform>(knob->gameObject()->GetComponent<engine::RectTransform>())
                : engine::Handle<engine::RectTransform>();
    }
    return m_KnobTransform.Get();
}

void Toggle::Setup() {
    if (engine::RectTransform* knob = KnobTransform()) {
        const engine::Vector2 at = knob->anchoredPosition;
        m_KnobPosY = at.y;
        // The absolute value makes the ends independent of which side the knob was placed on: x of
        // 30 or -30 both give 30 for on and -30 for off. Running Setup again with the knob at
        // either end therefore yields the same ends.
        m_StartX = std::fabs(at.x);
        m_EndX = -std::fabs(at.x);
        knob->anchoredPosition = {m_IsOn ? m_StartX : m_EndX, m_KnobPosY};
    }
    SetIsDisabled(m_IsDisabled);
}

void Toggle::ChangeView(float knobMovePercent) {
    if (engine::RectTransform* knob = KnobTransform()) {
        // With ends at -30 and 30, a value of 0.25 puts the knob at -30 + 60 * 0.25 = -15. The
        // value is not clamped.
        knob->anchoredPosition = {m_EndX + (m_StartX - m_EndX) * knobMovePercent, m_KnobPosY};
    }
}

void Toggle::SwitchIcon(bool on) {
    if (engine::Image* background = m_Background.Get()) {
        background->sprite = on ? _BackgroundOnSprite : _BackgroundOffSprite;
    }
}

void Toggle::SetIsOn(bool value) {
    if (m_IsDisabled || value == m_IsOn) {
        return;
    }
    m_IsOn = value;
    SwitchIcon(value);
    const float target = value ? 1.0f : 0.0f;
    if (!m_AnimateToggling) {
        ChangeView(target);
        return;
    }
    // The callbacks hold a handle instead of a raw pointer because the toggle may be destroyed
    // during the slide; they then do nothing.
    const engine::Handle<Toggle> self(this);
    Animators::DoAnimationUnScaled<float>(
        [self](float percent) {
            if (Toggle* toggle = self.Get()) {
                toggle->ChangeView(percent);
            }
        },
        [](float a, float b, float t) { return a + (b - a) * t; }, 1.0f - target, target, ToggleSeconds,
        [self] {
            if (Toggle* toggle = self.Get()) {
                toggle->ValueChange.Invoke(toggle->m_IsOn);
            }
        });
}

void Toggle::SetIsDisabled(bool value) {
    m_IsDisabled = value;
    if (value) {
        if (engine::Image* background = m_Background.Get()) {
            background->color = m_BackgroundDisabledColor;
        }
        if (engine::Image* knob = m_Knob.Get()) {
            knob->color = m_KnobDisabledColor;
        }
        // Leaves the knob position and track sprite as they are; only the colours show the
        // disabled state.
        return;
    }
    ChangeView(m_IsOn ? 1.0f : 0.0f);
    SwitchIcon(m_IsOn);
}

void Toggle::OnPointerClick(engine::PointerEventData& eventData) {
    SetIsOn(!m_IsOn);
    PerformClick(eventData);
}

} // namespace game::ui::Clickable
