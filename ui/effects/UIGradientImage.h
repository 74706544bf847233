#pragma once

#include "engine/ui/UIMesh.h"

#include <array>
#include <vector>

namespace game::ui {

enum class E_DrawDirection { Horizontal = 0, Vertical = 1 };

/// A rectangle drawn as bands of colour blended between colour stops, with an optional frame just
/// outside it. Coordinates are about the element's centre.
class UIGradientImage : public engine::MaskableGraphic {
public:
    E_DrawDirection TapeDirection = E_DrawDirection::Horizontal;
    bool Outline = false;
    float OuelineWidth = 1;
    engine::Color OutlineColor = engine::Color::black();
    std::vector<engine::Color> _Colors{engine::Color::white(), engine::Color::black()};

    void OnPopulateMesh(engine::VertexHelper& vh) override;

    /// Replaces the stops and rebuilds.
    virtual void SetColors(const std::vector<engine::Color>& colors);
    /// Where a colour lies on a hue strip of stops.
    virtual engine::Vector2 GetPosition(engine::Color color) const;
    /// How far along the strip the colour lies: 0 at the first stop, 1 at the last.
    virtual float GetScale(engine::Color color) const;
    virtual void Rebuild();

    /// The first stop exactly equal to `color`, or 0.
    int returnIndex(engine::Color color) const;
    /// A straight band `LineWidth` wide from `startPos` to `endPos`; none when the two points meet.
    static std::array<engine::UIVertex, 4> GetQuad(engine::Vector2 startPos, engine::Vector2 endPos,
                                                   engine::Color color0, float LineWidth = 2);
    static engine::UIVertex GetUIVertex(engine::Vector2 point, engine::Color color0);

    engine::Vector2 rectSize() const noexcept { return _rectSize; }

private:
    void DrawVerticalTape(engine::VertexHelper& vh) const;
    void DrawHorizontalTape(engine::VertexHelper& vh) const;
    void DrawOutline(engine::VertexHelper& vh) const;

    engine::Vector2 _rectSize{};
};

} // namespace game::ui
