#pragma once

#include "engine/scene/DrawList.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class FontChain;

/// Draws the drawing path's frames with an SDL renderer (a window's, or a software one over a
/// picture). Pictures are loaded from the art folder once; a sprite with no picture is drawn as a
/// magenta box and reported once. Texts are rendered through the font chain and kept while they
/// are shown.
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

    SDL_Texture* Picture(const std::string& sprite);
    /// The picture filtered to `width` x `height` pixels, for a renderer that only scales by the
    /// nearest pixel when it blends; nullptr when it cannot be made.
    SDL_Texture* Resampled(const std::string& sprite, int width, int height);
    void DrawSprite(const DrawCommand& command);
    void DrawRect(const DrawCommand& command);
    void DrawSpotlight(const DrawCommand& command);
    void DrawText(const DrawCommand& command);
    void DrawMesh(const DrawCommand& command);
    void DrawLight(const DrawCommand& command);
    const TextTexture* Rendered(const TextKey& key);

    SDL_Renderer* m_renderer;
    FontChain& m_fonts;
    std::map<std::string, SDL_Texture*> m_pictures;
    std::set<std::string> m_missing;
    std::map<TextKey, TextTexture> m_texts;
    /// The software renderer scales blended pictures by the nearest pixel: they are filtered here.
    bool m_resamples = false;
    std::map<std::tuple<std::string, int, int>, TextTexture> m_resampled; ///< kept while drawn
};

} // namespace engine::sdl
