#pragma once

#include "engine/Color.h"
#include "engine/RichText.h"
#include "engine/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A corner of a drawn triangle: screen pixels (origin top-left) and its colour.
struct MeshVertex {
    float x = 0;
    float y = 0;
    Color color = Color::white();
};

/// One thing to draw, in screen pixels with the origin top-left, in the order drawn.
struct DrawCommand {
    enum class Kind { Sprite, Rect, Text, Mesh };
    Kind kind = Kind::Rect;
    std::string sprite; ///< Sprite: the picture's sprite name (see Art)
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float rotation = 0; ///< degrees, clockwise on screen, about the centre
    Color color = Color::white(); ///< tint, with every group's alpha applied
    bool flipX = false;
    bool flipY = false;
    std::vector<RichText::Line> lines; ///< Text
    float fontPixels = 0;              ///< Text: line height in pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::uint64_t source = 0; ///< the instance id of the component drawn
    /// Mesh: three corners per triangle, colours blended across each (x, y, width, height bound them).
    std::vector<MeshVertex> triangles;
    /// Sprite and Rect: the part shown from the left edge (a filled bar), 0..1.
    float fillAmount = 1;
    /// Draw only inside this screen rectangle (pixels, origin top-left), when set.
    bool clipped = false;
    float clipX = 0;
    float clipY = 0;
    float clipWidth = 0;
    float clipHeight = 0;
};

/// A frame as the drawing path sees it: what every output (the headless record, the window, the
/// offscreen pictures) draws.
struct DrawList {
    int width = 0;
    int height = 0;
    Color clear = Color::black();
    std::vector<DrawCommand> commands;
};

} // namespace engine
