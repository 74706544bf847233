#pragma once

#include "engine/scene/Color.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A corner of a drawn triangle: screen pixels (origin top-left) and its colour.
struct MeshVertex {
    float x = 0;
    float y = 0;
    Color color = Color::white();
    float u = 0; ///< texture coordinates (a textured mesh); a u beyond 1 repeats the picture
    float v = 0;
    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

/// The flow-light effect over a mesh: a highlight picture crossing the mesh's box from left to right
/// in `duration` seconds, first `startDelay` seconds into the game's time and then again `interval`
/// seconds after each crossing ended.
struct FlowLight {
    std::string texture; ///< the highlight's sprite; none or missing: a plain white band
    float startDelay = 0;
    float duration = 1;
    float interval = 0;
    float time = 0; ///< the game's time of the frame (seconds)

    /// Where the highlight is across the box now, 0 (entering at the left) to 1 (gone at the right),
    /// or none between crossings.
    std::optional<float> Progress() const;
    friend bool operator==(const FlowLight&, const FlowLight&) = default;
};

/// The spotlight shader over a rectangle: the rectangle in its colour (a dark veil) with a clear
/// circle cut out of it.
struct Spotlight {
    /// The shader a raw image's material is made with to be drawn so. Its properties: "_Center"
    /// (x, y in canvas units from the image's centre, y up) and "_Radius" (canvas units).
    static constexpr const char* ShaderName = "UISpotlight.shader";
    float centerX = 0; ///< screen pixels, origin top-left
    float centerY = 0;
    float radius = 0; ///< pixels
    friend bool operator==(const Spotlight&, const Spotlight&) = default;
};

/// How a text command's glyphs are drawn beyond their colour: the label's font style, its outline
/// and its shadow.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    float outline = 0; ///< pixels of ring around every glyph; 0: none
    Color outlineColor = Color::black();
    float shadowX = 0; ///< pixels right of the text (a shadow is drawn when either offset is not 0)
    float shadowY = 0; ///< pixels down
    Color shadowColor = Color::black();
    bool HasOutline() const noexcept { return outline > 0 && outlineColor.a > 0; }
    bool HasShadow() const noexcept { return (shadowX != 0 || shadowY != 0) && shadowColor.a > 0; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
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
    float rotation = 0;           ///< degrees, clockwise on screen, about the centre
    Color color = Color::white(); ///< tint, with every group's alpha applied
    bool flipX = false;
    bool flipY = false;
    std::vector<RichText::Line> lines; ///< Text
    float fontPixels = 0;              ///< Text: line height in pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextStyle style;          ///< Text
    std::uint64_t source = 0; ///< the instance id of the component drawn
    /// Mesh: three corners per triangle, colours blended across each (x, y, width, height bound them).
    /// With a `sprite` the picture is laid on by the corners' texture coordinates.
    std::vector<MeshVertex> triangles;
    /// Mesh: a moving highlight drawn over it.
    std::optional<FlowLight> light;
    /// Rect: drawn as a veil with this clear circle.
    std::optional<Spotlight> spotlight;
    /// Sprite: added onto what is below (light, a particle's glow) instead of blended over it.
    bool additive = false;
    /// Sprite and Rect: the part shown from the left edge (a filled bar), 0..1.
    float fillAmount = 1;
    /// Draw only inside this screen rectangle (pixels, origin top-left), when set.
    bool clipped = false;
    float clipX = 0;
    float clipY = 0;
    float clipWidth = 0;
    float clipHeight = 0;
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

/// A frame as the drawing path sees it: what every output (the headless record, the window, the
/// offscreen pictures) draws.
struct DrawList {
    int width = 0;
    int height = 0;
    Color clear = Color::black();
    std::vector<DrawCommand> commands;
    /// The same pictures: a window need not draw a frame equal to the one it shows.
    friend bool operator==(const DrawList&, const DrawList&) = default;
};

} // namespace engine
