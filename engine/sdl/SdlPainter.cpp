/*
 * Paints a frame's draw commands onto an SDL renderer, in list order, so a later command covers an
 * earlier one. Draw clears the target, sets the clip each command asks for and hands it to the
 * sprite, rectangle, text or mesh painter. These share caches of pictures, scaled copies and
 * rendered texts, filled on first need; at the end of each frame Draw drops the copies and texts
 * the frame did not use. Colour, alpha and blend settings stay on cached textures and on the
 * renderer between commands, so painters set what they need or put back what they changed.
 */
#include "engine/sdl/SdlPainter.h"

#include "engine/core/Console.h"
#include "engine/scene/Art.h"
#include "engine/sdl/FontChain.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::sdl {

namespace {

// Out-of-range values are clamped before scaling, so 1.5 gives 255 and the cast cannot wrap.
// Halves round away from zero: 0.5 becomes 127.5, then 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Red sits in the top byte and alpha in the lowest: opaque red is 0xFF0000FF. Rendered takes the
// colour apart in the same order, so the two must change together.
std::uint32_t Packed(Color c) {
    // Each channel is widened before its shift; a bare Uint8 would be promoted to a signed int,
    // which cannot hold 255 << 24.
    return (std::uint32_t{Channel(c.r)} << 24) | (std::uint32_t{Channel(c.g)} << 16) |
           (std::uint32_t{Channel(c.b)} << 8) | Channel(c.a);
}

} // namespace

// The renderer is borrowed: it is not destroyed here and has to outlive the painter, whose
// textures belong to it.
SdlPainter::SdlPainter(SDL_Renderer* renderer, FontChain& fonts) : m_renderer(renderer), m_fonts(fonts) {
    // Filled rectangles take their blending from the renderer, not from a texture. DrawLight
    // changes this mode for a moment and restores it, as the other fills count on it.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    // A renderer on the graphics card scales as it draws; only the software one gains from copies.
    SDL_RendererInfo info{};
    // When the renderer cannot be queried the copies stay off, which costs speed but changes no
    // command.
    m_scaledCopies = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Runs while the renderer is still alive, since destroying a renderer frees its textures too.
SdlPainter::~SdlPainter() {
    for (auto& [name, picture] : m_pictures) {
        for (auto& [size, scaled] : picture.sizes) {
            if (scaled.texture != nullptr) {
                SDL_DestroyTexture(scaled.texture);
            }
        }
        if (picture.texture != nullptr) {
            SDL_DestroyTexture(picture.texture);
        }
        // Null for a sprite whose picture did not load; SDL_FreeSurface accepts that.
        SDL_FreeSurface(picture.surface);
    }
    for (auto& [key, text] : m_texts) {
        SDL_DestroyTexture(text.texture);
    }
}

void SdlPainter::Draw(const DrawList& list) {
    // Raised before anything is drawn: ScaledCopy and the sweep below compare against this number
    // to tell sizes drawn in this frame from older ones.
    ++m_frame;
    SDL_SetRenderDrawColor(m_renderer, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                           Channel(list.clear.a));
    SDL_RenderClear(m_renderer);
    // Cleared for all texts first; Rendered sets the flag again on those it hands out, and the
    // last loop removes the rest.
    for (auto& [key, text] : m_texts) {
        text.used = false;
    }
    // Remembers whether this loop has a clip set, so a run of unclipped commands makes no clip
    // calls. It holds only as long as the painters leave the clip as they found it.
    bool clipping = false;
    for (const DrawCommand& command : list.commands) {
        if (command.clipped) {
            const SDL_Rect clip{
                static_cast<int>(std::floor(command.clipX)), static_cast<int>(std::floor(command.clipY)),
                static_cast<int>(std::ceil(command.clipWidth)), static_cast<int>(std::ceil(command.clipHeight))};
            SDL_RenderSetClipRect(m_renderer, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            clipping = false;
        }
        switch (command.kind) {
        case DrawCommand::Kind::Sprite: DrawSprite(command); break;
        case DrawCommand::Kind::Rect: DrawRect(command); break;
        case DrawCommand::Kind::Text: DrawText(command); break;
        case DrawCommand::Kind::Mesh: DrawMesh(command); break;
        }
    }
    // A clip left by the last command would otherwise still confine whatever is drawn next with
    // this renderer.
    if (clipping) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    // Sizes a picture was not drawn at this frame are let go: a growing bubble keeps no copy of
    // every size it passed through.
    for (auto& [name, picture] : m_pictures) {
        for (auto it = picture.sizes.begin(); it != picture.sizes.end();) {
            if (it->second.lastFrame != m_frame) {
                if (it->second.texture != nullptr) {
                    SDL_DestroyTexture(it->second.texture);
                    // Only sizes that got a texture were counted in ScaledCopy, so only those are
                    // subtracted; an entry that merely noted a size adds nothing to the total.
                    m_scaledPixels -=
                        static_cast<std::size_t>(it->first.first) * static_cast<std::size_t>(it->first.second);
                }
                it = picture.sizes.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Texts not shown this frame are let go, so a counting label does not pile up textures.
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

/// Every pixel of a 32-bit picture is fully opaque.
bool Opaque(SDL_Surface* surface) {
    // A format without an alpha mask has no transparency to look for.
    if (surface->format->Amask == 0) {
        return true;
    }
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w pixels. The
    // first pixel with less than full alpha ends the search.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & surface->format->Amask) != surface->format->Amask) {
                return false;
            }
        }
    }
    return true;
}

/// Scaled copies kept at most, in pixels (4 bytes each): about six full 1080 x 1920 screens.
constexpr std::size_t ScaledPixelBudget = std::size_t{12} << 20;

} // namespace

SdlPainter::Loaded* SdlPainter::Load(const std::string& sprite) {
    if (auto it = m_pictures.find(sprite); it != m_pictures.end()) {
        // An entry without a texture records a failed load, so a missing file is not searched for
        // again on every draw.
        return it->second.texture != nullptr ? &it->second : nullptr;
    }
    Loaded& picture = m_pictures[sprite];
    if (const auto path = Art::PathOf(sprite)) {
        if (SDL_Surface* loaded = IMG_Load(path->c_str())) {
            // One layout for every picture and the frame, so blits take the plain 32-bit paths.
            picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // The surface is kept beside the texture because ScaledCopy stretches from it later.
    if (picture.surface != nullptr) {
        picture.texture = SDL_CreateTextureFromSurface(m_renderer, picture.surface);
    }
    if (picture.texture == nullptr) {
        SDL_FreeSurface(picture.surface);
        // Cleared after freeing, as the entry stays in the map and the destructor frees its
        // surface again.
        picture.surface = nullptr;
        if (m_missing.insert(sprite).second) {
            Console::LogError("[draw] no picture for sprite " + sprite);
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    picture.width = picture.surface->w;
    picture.height = picture.surface->h;
    // Scanned once at load; DrawSprite uses the answer to skip blending for solid pictures.
    picture.opaque = Opaque(picture.surface);
    return &picture;
}

// The full-size texture, for meshes and lights, which do not use the scaled copies.
SDL_Texture* SdlPainter::Picture(const std::string& sprite) {
    Loaded* picture = Load(sprite);
    return picture != nullptr ? picture->texture : nullptr;
}

// Gives a copy of the picture already stretched to this size, or null, upon which the caller lets
// SDL scale the full picture. A copy is made only at the second frame running with the same size:
// a bubble passing through 100, 101 and 102 pixels makes none, but once it rests at 102 the next
// frame makes one.
SDL_Texture* SdlPainter::ScaledCopy(Loaded& picture, int width, int height) {
    // A new entry has no texture yet; it just notes that the size was asked for.
    auto [it, made] = picture.sizes.try_emplace({width, height});
    Scaled& scaled = it->second;
    // Must come before the check for the last frame: a second draw in the same frame finds the
    // entry already there and would be taken for a second frame. A refusal is repeated too, so a
    // failed copy is tried once per frame.
    if (scaled.lastFrame == m_frame) {
        return scaled.texture; // drawn at this size before in this frame
    }
    // Sizes not drawn in a frame are let go at its end, so a size kept from before was drawn in the last one.
    const bool drawnLastFrame = !made;
    scaled.lastFrame = m_frame;
    if (scaled.texture != nullptr || !drawnLastFrame) {
        return scaled.texture;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // A 1080 x 1920 copy is 2,073,600 pixels; six make 12,441,600 and fit in the 12,582,912
    // allowed, a seventh is refused. The entry remains, so the size is tried again next frame if
    // it is still drawn.
    if (m_scaledPixels + pixels > ScaledPixelBudget) {
        return nullptr;
    }
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = nullptr;
    // The stretch needs both surfaces in one 32-bit format, which is why Load converts each
    // picture to the format used for the copy.
    if (SDL_SoftStretchLinear(picture.surface, nullptr, copy, nullptr) == 0) {
        texture = SDL_CreateTextureFromSurface(m_renderer, copy);
    }
    SDL_FreeSurface(copy);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    scaled.texture = texture;
    // Counted only once the texture exists, matching the subtraction in Draw.
    m_scaledPixels += pixels;
    return texture;
}

void SdlPainter::DrawSprite(const DrawCommand& c) {
    Loaded* picture = Load(c.sprite);
    // A missing picture shows as a magenta box in the sprite's place, with the command's own
    // alpha.
    if (picture == nullptr) {
        DrawCommand box = c;
        box.color = {1, 0, 1, c.color.a};
        DrawRect(box);
        return;
    }
    SDL_Texture* texture = picture->texture;
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    // Only an upright, unflipped, fully shown sprite may use a scaled copy: the partial fill below
    // measures its source in the full picture's pixels, which would not fit a copy.
    const bool whole = c.fillAmount >= 1 && c.rotation == 0 && flip == 0;
    const int width = static_cast<int>(std::lround(c.width));
    const int height = static_cast<int>(std::lround(c.height));
    SDL_FRect dst{c.x, c.y, c.width, c.height};
    if (m_scaledCopies && whole && width > 0 && height > 0 && (width != picture->width || height != picture->height)) {
        if (SDL_Texture* scaled = ScaledCopy(*picture, width, height)) {
            texture = scaled;
            // The target takes the copy's rounded size, so a width of 99.6 is drawn as 100 and the
            // copy is not scaled a second time.
            dst.w = static_cast<float>(width);
            dst.h = static_cast<float>(height);
        }
    }
    const Uint8 alpha = Channel(c.color.a);
    // Tint and alpha stay on the cached texture, which other commands share, so they are set for
    // each draw, white included.
    SDL_SetTextureColorMod(texture, Channel(c.color.r), Channel(c.color.g), Channel(c.color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    // Additive wins over the rest. A solid picture at alpha 255 is copied without blending, which
    // gives the same pixels for less work; the test uses the rounded alpha, so 0.999 counts as
    // full.
    SDL_SetTextureBlendMode(texture, c.additive                        ? SDL_BLENDMODE_ADD
                                     : picture->opaque && alpha == 255 ? SDL_BLENDMODE_NONE
                                                                       : SDL_BLENDMODE_BLEND);
    if (c.fillAmount < 1) {
        if (c.fillAmount <= 0) {
            return;
        }
        // The picture is cut off from the right, not squeezed: at 0.25 a picture 200 pixels wide
        // shows its left 50 in a quarter of the target width. At least one source column is kept,
        // as a tiny fill would round to an empty rectangle.
        const SDL_Rect src{
            0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(picture->width) * c.fillAmount))),
            picture->height};
        const SDL_FRect part{c.x, c.y, c.width * c.fillAmount, c.height};
        SDL_RenderCopyF(m_renderer, texture, &src, &part);
        return;
    }
    if (c.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(m_renderer, texture, nullptr, &dst);
    } else {
        // The null centre turns the picture about the middle of dst.
        SDL_RenderCopyExF(m_renderer, texture, nullptr, &dst, c.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlPainter::DrawRect(const DrawCommand& c) {
    // Set before the branch because DrawSpotlight fills with whatever colour is current.
    SDL_SetRenderDrawColor(m_renderer, Channel(c.color.r), Channel(c.color.g), Channel(c.color.b), Channel(c.color.a));
    if (c.spotlight) {
        DrawSpotlight(c);
        return;
    }
    // The fill amount shortens the box from the right: 0.3 of a width of 200 leaves 60. Values
    // outside 0..1 are clamped, so the width never turns negative or exceeds the box.
    const SDL_FRect rect{c.x, c.y, c.width * std::clamp(c.fillAmount, 0.0f, 1.0f), c.height};
    SDL_RenderFillRectF(m_renderer, &rect);
}

// Fills the box except for a circle. The caller has checked that the command has a spotlight and
// has set the draw colour.
void SdlPainter::DrawSpotlight(const DrawCommand& c) {
    // Row by row: the veil left and right of the circle's chord on that row.
    const Spotlight& spot = *c.spotlight;
    std::vector<SDL_FRect> spans;
    const int top = static_cast<int>(std::floor(c.y));
    const int bottom = static_cast<int>(std::ceil(c.y + c.height));
    for (int row = top; row < bottom; ++row) {
        // The first and last rows may be partial: a box from 10.5 to 12.5 gives strips of 0.5, 1
        // and 0.5. Strips meet without overlapping, so a translucent veil is not darkened twice.
        const float y0 = std::max(c.y, static_cast<float>(row));
        const float y1 = std::min(c.y + c.height, static_cast<float>(row + 1));
        if (y1 <= y0) {
            continue;
        }
        const float dy = (y0 + y1) / 2 - spot.centerY;
        const float left = c.x;
        const float right = c.x + c.width;
        // This row passes above or below the circle and is covered across its full width; it also
        // keeps the root below from going negative.
        if (std::abs(dy) >= spot.radius) {
            spans.push_back({left, y0, right - left, y1 - y0});
            continue;
        }
        // Half the chord at this height: with radius 50 and dy 30 it is 40, so a centre at x = 100
        // leaves 60 to 140 open.
        const float half = std::sqrt(spot.radius * spot.radius - dy * dy);
        // Clamping handles a circle partly or wholly beside the box: if it lies off to the right,
        // both edges land on the right side and the first span alone covers the row.
        const float holeLeft = std::clamp(spot.centerX - half, left, right);
        const float holeRight = std::clamp(spot.centerX + half, left, right);
        if (holeLeft > left) {
            spans.push_back({left, y0, holeLeft - left, y1 - y0});
        }
        if (holeRight < right) {
            spans.push_back({holeRight, y0, right - holeRight, y1 - y0});
        }
    }
    if (!spans.empty()) {
        SDL_RenderFillRectsF(m_renderer, spans.data(), static_cast<int>(spans.size()));
    }
}

// Returns the texture for one piece of text in one font, size, style, outline and colour,
// rendering it on first use. Null means it could not be rendered; that is not remembered, so the
// next request tries again. DrawText holds these pointers while it asks for more, so m_texts must
// keep its entries in place when it grows.
const SdlPainter::TextTexture* SdlPainter::Rendered(const TextKey& key) {
    if (auto it = m_texts.find(key); it != m_texts.end()) {
        it->second.used = true;
        return &it->second;
    }
    const auto& [font, pixels, style, outline, packed, text] = key;
    TTF_Font* ttf = m_fonts.Font(font, pixels, style, outline);
    if (ttf == nullptr) {
        return nullptr;
    }
    // Rendered at full alpha whatever the key says; DrawText applies the alpha when it copies the
    // texture, and using it here as well would count it twice.
    const SDL_Color sdlColor{static_cast<Uint8>(packed >> 24), static_cast<Uint8>(packed >> 16),
                             static_cast<Uint8>(packed >> 8), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, text.c_str(), sdlColor);
    if (surface == nullptr) {
        return nullptr;
    }
    TextTexture made;
    made.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    made.width = surface->w;
    made.height = surface->h;
    made.used = true;
    SDL_FreeSurface(surface);
    if (made.texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    return &m_texts.emplace(key, made).first->second;
}

// Works in two stages: every piece is rendered and measured first, because placing a line needs
// its width and placing the block needs the common line height; then the pieces are drawn in up to
// three passes.
void SdlPainter::DrawText(const DrawCommand& c) {
    const int pixels = std::max(4, static_cast<int>(std::lround(c.fontPixels)));
    const int style = (c.style.bold ? TTF_STYLE_BOLD : 0) | (c.style.italic ? TTF_STYLE_ITALIC : 0);
    // An outline that is switched on is at least one pixel, so 0.3 becomes 1. The wrap width below
    // gives up this much on both sides: a box of 200 with an outline of 3 wraps at 194.
    const int outline = c.style.HasOutline() ? std::max(1, static_cast<int>(std::lround(c.style.outline))) : 0;
    const bool shadow = c.style.HasShadow();
    struct Piece {
        const TextTexture* fill;
        const TextTexture* ring;   ///< the outline, `outline` pixels wider on every side
        const TextTexture* shadow; ///< the glyphs again in the shadow's colour
        float alpha;               ///< the run's own alpha ("<color=#RRGGBBAA>"), under the command's
    };
    std::vector<std::vector<Piece>> lines;
    std::vector<int> widths;
    // One height serves all lines and grows to the tallest piece. Starting from the font size
    // gives a line without pieces its space too.
    int lineHeight = pixels;
    // A label wraps its text to its box, as the engine's labels do.
    const std::vector<RichText::Line> wrapped =
        m_fonts.Wrap(c.lines, pixels, style, static_cast<int>(std::floor(c.width)) - 2 * outline);
    for (const RichText::Line& line : wrapped) {
        auto& pieces = lines.emplace_back();
        int width = 0;
        for (const RichText::Run& run : line) {
            // A run can split into segments with different fonts, each becoming a texture of its
            // own.
            for (const FontChain::Segment& segment : m_fonts.Split(run.text, pixels)) {
                const TextTexture* t = Rendered({segment.font, pixels, style, 0, Packed(run.color), segment.text});
                if (t == nullptr) {
                    // A segment that cannot be rendered takes no room; what follows moves up to
                    // its place.
                    continue;
                }
                Piece piece{t, nullptr, nullptr, run.color.a};
                if (outline > 0) {
                    piece.ring =
                        Rendered({segment.font, pixels, style, outline, Packed(c.style.outlineColor), segment.text});
                }
                if (shadow) {
                    piece.shadow =
                        Rendered({segment.font, pixels, style, 0, Packed(c.style.shadowColor), segment.text});
                }
                pieces.push_back(piece);
                // Only the glyphs count towards the width; outline and shadow reach past it and do
                // not shift the next piece.
                width += t->width;
                lineHeight = std::max(lineHeight, t->height);
            }
        }
        widths.push_back(width);
    }
    const float blockHeight = static_cast<float>(lineHeight) * static_cast<float>(lines.size());
    float top = c.y;
    // The other anchors start at the top of the box. For a box 100 high at y = 20 with two lines
    // of 30, the middle anchors start at 40 and the lower one at 60.
    switch (c.alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter: top = c.y + (c.height - blockHeight) / 2; break;
    case TextAnchor::LowerCenter: top = c.y + c.height - blockHeight; break;
    default: break;
    }
    const bool left = c.alignment == TextAnchor::UpperLeft || c.alignment == TextAnchor::MiddleLeft;
    auto copy = [&](const TextTexture* t, float x, float y, float alpha) {
        SDL_SetTextureAlphaMod(t->texture, Channel(c.color.a * alpha));
        const SDL_FRect dst{x, y, static_cast<float>(t->width), static_cast<float>(t->height)};
        if (c.rotation == 0) {
            SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
        } else {
            // Turned about the command's centre (a character bent onto an arc).
            const SDL_FPoint centre{c.x + c.width / 2 - dst.x, c.y + c.height / 2 - dst.y};
            SDL_RenderCopyExF(m_renderer, t->texture, nullptr, &dst, c.rotation, &centre, SDL_FLIP_NONE);
        }
    };
    // Every shadow under every outline under every glyph, so a neighbour's ring never covers a glyph.
    enum class Pass { Shadow, Ring, Fill };
    for (Pass pass : {Pass::Shadow, Pass::Ring, Pass::Fill}) {
        if ((pass == Pass::Shadow && !shadow) || (pass == Pass::Ring && outline == 0)) {
            continue;
        }
        float y = top;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float x = left ? c.x : c.x + (c.width - static_cast<float>(widths[i])) / 2;
            for (const Piece& piece : lines[i]) {
                // The top position that lines up the bottoms of the pieces: in a line height of
                // 40, a piece 30 high starts 10 lower.
                const float baseline = y + static_cast<float>(lineHeight - piece.fill->height);
                if (pass == Pass::Shadow && piece.shadow != nullptr) {
                    copy(piece.shadow, x + c.style.shadowX, baseline + c.style.shadowY,
                         c.style.shadowColor.a * piece.alpha);
                } else if (pass == Pass::Ring && piece.ring != nullptr) {
                    const auto o = static_cast<float>(outline);
                    // The ring's texture is larger by the outline on every side, so moving it up
                    // and left by that much centres it on its glyphs.
                    copy(piece.ring, x - o, baseline - o, c.style.outlineColor.a * piece.alpha);
                } else if (pass == Pass::Fill) {
                    copy(piece.fill, x, baseline, piece.alpha);
                }
                // Advances in every pass, even when a piece has no ring or shadow, so the three
                // layers stay aligned.
                x += static_cast<float>(piece.fill->width);
            }
            y += static_cast<float>(lineHeight);
        }
    }
}

namespace {

// Subtracting uShift brings a piece cut from a later repeat back to the picture's first 0..1. Only
// u repeats; v is held within the picture.
SDL_Vertex VertexOf(const MeshVertex& v, float uShift) {
    return {SDL_FPoint{v.x, v.y},
            SDL_Color{Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)},
            SDL_FPoint{v.u - uShift, std::clamp(v.v, 0.0f, 1.0f)}};
}

// Mixes position, colour and texture coordinates alike, so a cut edge keeps the gradient and
// picture position it had in the whole triangle.
MeshVertex Between(const MeshVertex& a, const MeshVertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    return {mix(a.x, b.x), mix(a.y, b.y),
            Color{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                  mix(a.color.a, b.color.a)},
            mix(a.u, b.u), mix(a.v, b.v)};
}

/// The part of a polygon on one side of the line u = at (`above`: u >= at).
std::vector<MeshVertex> CutAt(const std::vector<MeshVertex>& polygon, float at, bool above) {
    std::vector<MeshVertex> out;
    const auto inside = [&](const MeshVertex& p) { return above ? p.u >= at : p.u <= at; };
    // Walks the edges, the last one closing back to the first corner, keeping corners on the
    // wanted side and adding a point where an edge crosses the line.
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const MeshVertex& a = polygon[i];
        const MeshVertex& b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            out.push_back(a);
        }
        if (inside(a) != inside(b)) {
            // The two ends lie on different sides, so their u differs and the division is defined.
            // With at = 1, an edge from 0.5 to 1.5 is cut at t = 0.5.
            out.push_back(Between(a, b, (at - a.u) / (b.u - a.u)));
        }
    }
    return out;
}

/// A textured triangle as SDL draws it: a picture is laid on once per whole step of u, so a
/// triangle whose u runs past 1 is cut at every whole number and each piece shifted back to 0..1.
void AddRepeated(const MeshVertex* corners, std::vector<SDL_Vertex>& out) {
    const float low = std::min({corners[0].u, corners[1].u, corners[2].u});
    const float high = std::max({corners[0].u, corners[1].u, corners[2].u});
    // A triangle already within 0..1 needs no cutting. One spanning more than 256 repeats is
    // passed on whole, which limits how many pieces a single triangle can produce.
    if (!std::isfinite(low) || !std::isfinite(high) || (low >= 0 && high <= 1) || high - low > 256) {
        for (int k = 0; k < 3; ++k) {
            out.push_back(VertexOf(corners[k], 0));
        }
        return;
    }
    const std::vector<MeshVertex> triangle{corners[0], corners[1], corners[2]};
    // For u from 0.5 to 2.25 the steps are 0, 1 and 2; the last piece, 2 to 2.25, is shifted to 0
    // to 0.25. Starting at the floor covers negative u as well, and stopping below high avoids an
    // empty piece when u ends on a whole number.
    for (float step = std::floor(low); step < high; step += 1) {
        const std::vector<MeshVertex> piece = CutAt(CutAt(triangle, step, true), step + 1, false);
        // Cutting a triangle by straight lines leaves a convex polygon, so a fan from its first
        // corner covers it. A piece with fewer than three corners adds nothing.
        for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
            out.push_back(VertexOf(piece[0], step));
            out.push_back(VertexOf(piece[k], step));
            out.push_back(VertexOf(piece[k + 1], step));
        }
    }
}

} // namespace

void SdlPainter::DrawMesh(const DrawCommand& c) {
    SDL_Texture* texture = c.sprite.empty() ? nullptr : Picture(c.sprite);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(c.triangles.size());
    // Three vertices in a row form a triangle; one or two left over at the end are ignored.
    for (std::size_t t = 0; t + 3 <= c.triangles.size(); t += 3) {
        if (texture != nullptr) {
            AddRepeated(&c.triangles[t], vertices);
        } else {
            // Without a picture, whether none was named or it did not load, the triangles are
            // drawn in their vertex colours alone.
            for (std::size_t k = t; k < t + 3; ++k) {
                vertices.push_back(VertexOf(c.triangles[k], 0));
            }
        }
    }
    if (vertices.size() >= 3) {
        if (texture != nullptr) {
            // Clears the tint and alpha an earlier sprite may have left on the shared texture; the
            // mesh carries its colours in its vertices.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    }
    // Comes after the triangles so that the light lies on top of them.
    if (c.light) {
        DrawLight(c);
    }
}

// Draws a band of light crossing the element's box from left to right, added to what is already
// there. Nothing is drawn while Progress gives no value.
void SdlPainter::DrawLight(const DrawCommand& c) {
    const std::optional<float> progress = c.light->Progress();
    if (!progress || c.width <= 0 || c.height <= 0) {
        return;
    }
    SDL_Texture* light = c.light->texture.empty() ? nullptr : Picture(c.light->texture);
    float bandWidth = c.height;
    if (light != nullptr) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(light, nullptr, nullptr, &w, &h);
        // The band keeps its picture's proportions at the element's height; without a picture it
        // is as wide as it is high.
        bandWidth = h > 0 ? c.height * static_cast<float>(w) / static_cast<float>(h) : c.height;
    }
    // The band starts just outside the left edge and ends just outside the right one. For a box at
    // x = 100, 300 wide, with a band of 60, progress 0 gives 40, 0.5 gives 220 and 1 gives 400.
    const float x = c.x - bandWidth + *progress * (c.width + bandWidth);
    // The light stays on its element: inside the element's box, and inside the mask when it has one.
    SDL_Rect previous{};
    // The clip Draw set is saved and put back at the end, since Draw's own flag would not notice a
    // change. The enabled state is asked for separately because an empty rectangle alone does not
    // tell whether a clip is on.
    const bool wasClipped = SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(m_renderer, &previous);
    float x0 = c.x;
    float y0 = c.y;
    float x1 = c.x + c.width;
    float y1 = c.y + c.height;
    if (c.clipped) {
        x0 = std::max(x0, c.clipX);
        y0 = std::max(y0, c.clipY);
        x1 = std::min(x1, c.clipX + c.clipWidth);
        y1 = std::min(y1, c.clipY + c.clipHeight);
    }
    // Box and mask do not overlap; leaving here is fine for the clip, which has not been changed
    // yet.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // Rounded outwards so that partly covered pixels at the edges stay lit: 10.6 to 30.8 becomes
    // 10 to 31, a width of 21.
    const SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                       static_cast<int>(std::ceil(x1) - std::floor(x0)),
                       static_cast<int>(std::ceil(y1) - std::floor(y0))};
    SDL_RenderSetClipRect(m_renderer, &box);
    const SDL_FRect band{x, c.y, bandWidth, c.height};
    if (light != nullptr) {
        SDL_SetTextureBlendMode(light, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(light, 255, 255, 255);
        SDL_SetTextureAlphaMod(light, 255);
        SDL_RenderCopyF(m_renderer, light, nullptr, &band);
        // The texture is cached and shared, so the additive mode must not stay on it.
        SDL_SetTextureBlendMode(light, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_ADD);
        SDL_SetRenderDrawColor(m_renderer, 255, 255, 255, 160);
        SDL_RenderFillRectF(m_renderer, &band);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderSetClipRect(m_renderer, wasClipped ? &previous : nullptr);
}

} // namespace engine::sdl
