#pragma once

#include "engine/io/Files.h"
#include "engine/scene/Color.h"
#include "engine/scene/DrawList.h"

#include <filesystem>
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

class FontChain;
class GuiSdl;
class SdlPainter;

/// Frames drawn into a picture in memory with SDL's software renderer, written as PNG. Needs no
/// display.
class OffscreenFrames {
public:
    /// Throws std::runtime_error when SDL cannot make the picture or its renderer.
    OffscreenFrames(int width, int height, FontChain& fonts);
    ~OffscreenFrames();
    OffscreenFrames(const OffscreenFrames&) = delete;
    OffscreenFrames& operator=(const OffscreenFrames&) = delete;

    /// Draws the list, then the immediate-mode interface's last pass over it.
    void Draw(const DrawList& list);
    /// Writes the last frame; a failure (with its reason, also on the console) when the file is not written.
    FileResult SavePng(const std::filesystem::path& path) const;
    /// The last frame as PNG bytes, in `png`.
    FileResult EncodePng(Bytes& png) const;
    /// A pixel of the last frame, origin top-left; transparent black outside the picture.
    Color PixelAt(int x, int y) const;
    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }

private:
    int m_width;
    int m_height;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
    std::unique_ptr<GuiSdl> m_gui;
};

} // namespace engine::sdl
