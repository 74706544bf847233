#pragma once

#include "engine/scene/DrawList.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

class FontChain;

/// Draws the drawing path's frames with an SDL renderer (a window's, or a software one over a
/// picture). Pictures are loaded from the art folder once; a sprite with no picture is drawn as a
/// magenta box and reported once. Pictures are scaled with linear filtering; with a software
/// renderer, a picture drawn at another size in two frames in a row is scaled once and kept at
/// that size while it is drawn so. A picture with no see-through pixel is drawn without blending
/// while it is fully opaque. Texts are rendered through the font chain and kept while they are shown.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, FontChain& fonts);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Draw(const DrawList& list);

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };
    /// Font, pixels, SDL_ttf style bits, outline pixels (0: the glyphs themselves), packed colour, text.
    using TextKey = std::tuple<std::size_t, int, int, int, std::uint32_t, std::string>;

    struct Scaled {
        SDL_Texture* texture = nullptr; ///< none until the size is drawn a second frame in a row
        std::uint64_t lastFrame = 0;
    };
    struct Loaded {
        SDL_Surface* surface = nullptr; ///< the picture as loaded, for its scaled copies
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::map<std::pair<int, int>, Scaled> sizes;
    };

    SDL_Texture* Picture(const std::string& sprite);
    Loaded* Load(const std::string& sprite);
    /// The picture at `width` x `height` pixels, or nullptr when it is to be scaled as drawn.
    SDL_Texture* ScaledCopy(Loaded& picture, int width, int height);
    void DrawSprite(const DrawCommand& command);
    void DrawRect(const DrawCommand& command);
    void DrawSpotlight(const DrawCommand& command);
    void DrawText(const DrawCommand& command);
    void DrawMesh(const DrawCommand& command);
    void DrawLight(const DrawCommand& command);
    const TextTexture* Rendered(const TextKey& key);

    SDL_Renderer* m_renderer;
    FontChain& m_fonts;
    std::map<std::string, Loaded> m_pictures;
    bool m_scaledCopies = false; ///< the renderer draws in software
    std::uint64_t m_frame = 0;
    std::size_t m_scaledPixels = 0;
    std::set<std::string> m_missing;
    std::map<TextKey, TextTexture> m_texts;
};

} // namespace engine::sdl
