/*
 * Fills the graphic's mesh with one quad per pair of neighbouring colour stops and, if asked, four
 * outline bars, and answers where a given colour lies on that strip. OnPopulateMesh stores the
 * rounded size that the drawing and lookup methods share, so GetPosition and GetScale give zero
 * until the mesh has first been filled. The lookup expects pure red, green and blue among the
 * stops, with red at both ends and blue before green.
 */
#include "ui/effects/UIGradientImage.h"

#include <algorithm>
#include <cmath>

namespace game::ui {

engine::UIVertex UIGradientImage::GetUIVertex(engine::Vector2 point, engine::Color color0) {
    engine::UIVertex vertex;
    vertex.position = {point.x, point.y, 0};
    vertex.color = engine::Color32::From(color0);
    return vertex;
}

std::array<engine::UIVertex, 4> UIGradientImage::GetQuad(engine::Vector2 startPos, engine::Vector2 endPos,
                                                         engine::Color color0, float LineWidth) {
    const float dx = endPos.x - startPos.x;
    const float dy = endPos.y - startPos.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float h = LineWidth / 2;
    engine::Vector2 o{};
    if (d > 0) {
        // The offset is half the width, at right angles to the line, and points upwards unless the
        // line is vertical. From (0, 0) to (10, 0) with width 2 it is (0, 1), giving corners at y
        // 1 and -1. When both points meet it stays zero and the quad collapses.
        o = dx * h / d > 0 ? engine::Vector2{-dy * h / d, dx * h / d} : engine::Vector2{dy * h / d, -dx * h / d};
    }
    return {GetUIVertex(startPos + o, color0), GetUIVertex(endPos + o, color0), GetUIVertex(endPos - o, color0),
            GetUIVertex(startPos - o, color0)};
}

void UIGradientImage::OnPopulateMesh(engine::VertexHelper& vh) {
    const engine::Vector2 size = RectSize();
    _rectSize = {std::round(size.x), std::round(size.y)};
    vh.Clear();
    if (TapeDirection == E_DrawDirection::Vertical) {
        DrawVerticalTape(vh);
    } else {
        DrawHorizontalTape(vh);
    }
    if (Outline) {
        DrawOutline(vh);
    }
}

void UIGradientImage::DrawVerticalTape(engine::VertexHelper& vh) const {
    // There is one band fewer than there are stops, so an empty list or a single stop draws
    // nothing and the loop never divides by zero.
    const int n = static_cast<int>(_Colors.size()) - 1;
    const float W = _rectSize.x;
    const float H = _rectSize.y;
    for (int i = 1; i <= n; ++i) {
        // With three stops and a height of 100, the bands run from 50 to 0 and from 0 to -50.
        const float top = H / 2 - static_cast<float>(i - 1) * H / static_cast<float>(n);
        const float bottom = top - H / static_cast<float>(n);
        const auto& upper = _Colors[static_cast<std::size_t>(i - 1)];
        const auto& lower = _Colors[static_cast<std::size_t>(i)];
        vh.AddUIVertexQuad({GetUIVertex({-W / 2, top}, upper), GetUIVertex({W / 2, top}, upper),
                            GetUIVertex({W / 2, bottom}, lower), GetUIVertex({-W / 2, bottom}, lower)});
    }
}

void UIGradientImage::DrawHorizontalTape(engine::VertexHelper& vh) const {
    const int n = static_cast<int>(_Colors.size()) - 1;
    const float W = _rectSize.x;
    const float H = _rectSize.y;
    for (int i = 1; i <= n; ++i) {
        const float left = -W / 2 + static_cast<float>(i - 1) * W / static_cast<float>(n);
        const float right = left + W / static_cast<float>(n);
        const auto& first = _Colors[static_cast<std::size_t>(i - 1)];
        const auto& second = _Colors[static_cast<std::size_t>(i)];
        // Corners go top left, top right, bottom right, bottom left, as in the vertical strip;
        // here the colour changes between left and right.
        vh.AddUIVertexQuad({GetUIVertex({left, H / 2}, first), GetUIVertex({right, H / 2}, second),
                            GetUIVertex({right, -H / 2}, second), GetUIVertex({left, -H / 2}, first)});
    }
}

void UIGradientImage::DrawOutline(engine::VertexHelper& vh) const {
    const float L = OuelineWidth;
    const float W = _rectSize.x;
    const float H = _rectSize.y;
    // The side bars reach L beyond the top and bottom and so cover the corners, while the other
    // two bars span just the width. Nothing overlaps, which keeps a translucent outline even. With
    // W 100 and L 2 the left bar covers x from -52 to -50.
    vh.AddUIVertexQuad(GetQuad({-W / 2 - L / 2, H / 2 + L}, {-W / 2 - L / 2, -H / 2 - L}, OutlineColor, L));
    vh.AddUIVertexQuad(GetQuad({W / 2 + L / 2, H / 2 + L}, {W / 2 + L / 2, -H / 2 - L}, OutlineColor, L));
    vh.AddUIVertexQuad(GetQuad({-W / 2, H / 2 + L / 2}, {W / 2, H / 2 + L / 2}, OutlineColor, L));
    vh.AddUIVertexQuad(GetQuad({-W / 2, -H / 2 - L / 2}, {W / 2, -H / 2 - L / 2}, OutlineColor, L));
}

void UIGradientImage::SetColors(const std::vector<engine::Color>& colors) {
    _Colors = colors;
    Rebuild();
}

void UIGradientImage::Rebuild() {
    // A rebuild as re-enabling the graphic gives one: its vertices are filled again before the next draw.
    SetVerticesDirty();
}

int UIGradientImage::returnIndex(engine::Color color) const {
    for (std::size_t i = 0; i < _Colors.size(); ++i) {
        if (_Colors[i] == color) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Starts at the stop of the strongest channel and moves towards the stop of the middle channel by
// that channel's value, in units of one band. For red, magenta, blue, cyan, green, yellow, red
// over a width of 600, orange (1, 0.5, 0) starts at 300 and moves back half of 100, to 250.
engine::Vector2 UIGradientImage::GetPosition(engine::Color color) const {
    std::array<float, 3> sorted{color.r, color.g, color.b};
    std::sort(sorted.begin(), sorted.end());
    const float max = sorted[2];
    const float mid = sorted[1];
    const engine::Color red{1, 0, 0, 1};
    const engine::Color green{0, 1, 0, 1};
    const engine::Color blue{0, 0, 1, 1};
    engine::Color main = max == color.r ? red : max == color.g ? green : blue;
    engine::Color side = red;
    float fraction = 0;
    // On a tie the later channel wins. Pure red has green and blue both at the middle value 0, so
    // it takes blue with fraction 0 and stays on the first stop.
    if (color.r == mid) {
        side = red;
        fraction = color.r;
    }
    if (color.g == mid) {
        side = green;
        fraction = color.g;
    }
    if (color.b == mid) {
        side = blue;
        fraction = color.b;
    }
    const int stops = static_cast<int>(_Colors.size());
    int i = returnIndex(main);
    int j = returnIndex(side);
    // Red stands at both ends and returnIndex finds the first. Between red and green the last stop
    // is the near one, so the index is moved there.
    if (main == red && side == green) {
        i = stops - 1;
    }
    if (main == green && side == red) {
        j = stops - 1;
    }
    const int n = stops - 1;
    if (n <= 0) {
        return {};
    }
    const float W = _rectSize.x;
    const float H = _rectSize.y;
    const float fn = static_cast<float>(n);
    if (TapeDirection == E_DrawDirection::Vertical) {
        const float p = H / 2 - H * static_cast<float>(i) / fn;
        // The sign points from the main stop towards the side stop.
        const float sign = p > H / 2 - H * static_cast<float>(j) / fn ? -1.0f : 1.0f;
        return {0, p + fraction * (H / fn) * sign};
    }
    if (TapeDirection == E_DrawDirection::Horizontal) {
        const float p = -W / 2 + W * static_cast<float>(i) / fn;
        const float sign = p > -W / 2 + W * static_cast<float>(j) / fn ? -1.0f : 1.0f;
        return {p + fraction * (W / fn) * sign, 0};
    }
    return {};
}

float UIGradientImage::GetScale(engine::Color color) const {
    const engine::Vector2 at = GetPosition(color);
    if (TapeDirection == E_DrawDirection::Vertical) {
        return _rectSize.y != 0 ? std::abs((_rectSize.y / 2 - at.y) / _rectSize.y) : 0;
    }
    if (TapeDirection == E_DrawDirection::Horizontal) {
        // Measured as the vertical strip is: 0 at the first stop, 1 at the last.
        return _rectSize.x != 0 ? std::abs((at.x + _rectSize.x / 2) / _rectSize.x) : 0;
    }
    return 0;
}

} // namespace game::ui
