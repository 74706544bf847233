#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector.h"

namespace engine {
class GlyphLabel;
}

namespace game::ui {

/// Bends the glyph label on its object onto the arc of a circle whose top is the label's origin: each
/// visible character stands on the circle, turned away from its centre. With `isUp` the characters
/// keep their shape and place across and only move up or down, so the line bows the other way.
/// Rebuilds after the frame's updates when enabled anew, when the label changed or when the scale did.
class TextProOnAcircleCurve : public engine::Behaviour {
public:
    float radius = 50;
    bool isUp = false;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Rebuild();

    engine::GlyphLabel* m_TextComponent = nullptr;
    bool m_forceUpdate = false;
    engine::Vector3 scale{};
};

} // namespace game::ui
