#pragma once

#include "engine/core/EngineEvent.h"
#include "engine/scene/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/InteractiveObject.h"

#include <string>

namespace game::ui::Clickable {

/// The sliding on/off switch (the settings' music and sound switches). A tap flips it (not while
/// disabled) and then raises Click, also while disabled, so Click listeners read the new IsOn. The
/// knob slides over 0.2 s of unscaled time between its two ends (+|x| on, -|x| off of its authored
/// anchored x) and ValueChange follows when it arrives. It neither counts double taps nor forwards
/// its taps to its ancestors.
class Toggle : public InteractiveObject {
public:
    static constexpr float ToggleSeconds = 0.2f;

    engine::Handle<engine::Image> m_Background;
    engine::Handle<engine::Image> m_Knob;
    std::string _KnobSprite;
    std::string _BackgroundOffSprite;
    std::string _BackgroundOnSprite;
    engine::Color m_BackgroundDisabledColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color m_KnobDisabledColor{0.5f, 0.5f, 0.5f, 1};
    bool m_IsOn = false;
    bool m_IsDisabled = false;
    bool m_AnimateToggling = true;
    engine::EngineEvent<bool> ValueChange;

    bool IsOn() const noexcept { return m_IsOn; }
    /// Ignored while disabled or when it already has the value.
    void SetIsOn(bool value);
    bool IsDisabled() const noexcept { return m_IsDisabled; }
    /// Disabling tints both images; enabling puts the knob and track back for the value but keeps
    /// the tints until something else colours the images.
    void SetIsDisabled(bool value);

    void Awake() override;
    void OnValidate() override { Setup(); }
    void OnPointerClick(engine::PointerEventData& eventData) override;

    /// The knob between its off (0) and on (1) ends.
    void ChangeView(float knobMovePercent);

private:
    void Setup();
    void SwitchIcon(bool on);
    engine::RectTransform* KnobTransform();

    engine::Handle<engine::RectTransform> m_KnobTransform;
    float m_KnobPosY = 0;
    float m_StartX = 0;
    float m_EndX = 0;
};

} // namespace game::ui::Clickable
