/*
 * Renders frames without a window: a software renderer draws into a surface in memory, which is
 * then read back as PNG data or single pixels. Draw must come before the reading methods for them
 * to show a frame. The painter and the interface drawer both work on the one renderer, which in
 * turn draws into the surface, so teardown runs in the reverse order.
 */
#include "engine/sdl/OffscreenFrames.h"

#include "engine/core/Console.h"
#include "engine/sdl/GuiSdl.h"
#include "engine/sdl/SdlLibraries.h"
#include "engine/sdl/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

namespace engine::sdl {

OffscreenFrames::OffscreenFrames(int width, int height, FontChain& fonts) : m_width(width), m_height(height) {
    EnsureLibraries();
    // The pictures' own layout: their blits take the plain 32-bit paths.
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface == nullptr) {
        throw std::runtime_error(std::string("no offscreen picture: ") + SDL_GetError());
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_renderer == nullptr) {
        SDL_FreeSurface(m_surface);
        throw std::runtime_error(std::string("no offscreen renderer: ") + SDL_GetError());
    }
    m_painter = std::make_unique<SdlPainter>(m_renderer, fonts);
    m_gui = std::make_unique<GuiSdl>(m_renderer);
}

OffscreenFrames::~OffscreenFrames() {
    // These two are reset by hand because members are destroyed after this body, when the renderer
    // they use would already be gone.
    m_gui.reset();
    m_painter.reset();
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

void OffscreenFrames::Draw(const DrawList& list) {
    m_painter->Draw(list);
    m_gui->Render();
    // SDL may queue draw commands; presenting carries them out, so the surface holds the finished
    // frame for the methods that read it directly.
    SDL_RenderPresent(m_renderer);
}

FileResult OffscreenFrames::SavePng(const std::filesystem::path& path) const {
    FileResult written = WritePng(m_surface, path);
    if (!written) {
        Console::LogError("[frames] " + path.string() + " was not written: " + written.error);
    }
    return written;
}

// The sdl:: prefix is needed, since the member of the same name hides the free function. Unlike
// SavePng, a failure is returned without a console message.
FileResult OffscreenFrames::EncodePng(Bytes& png) const { return sdl::EncodePng(m_surface, png); }

Color OffscreenFrames::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return Color::clear();
    }
    // Rows are pitch bytes apart, which can be more than width * 4.
    const auto* row = static_cast<const Uint8*>(m_surface->pixels) + static_cast<std::ptrdiff_t>(y) * m_surface->pitch;
    const Uint32 pixel = *reinterpret_cast<const Uint32*>(row + static_cast<std::ptrdiff_t>(x) * 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(pixel, m_surface->format, &r, &g, &b, &a);
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

} // namespace engine::sdl
