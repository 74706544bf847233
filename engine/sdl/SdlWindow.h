#pragma once

#include "engine/io/Files.h"
#include "engine/scene/DrawList.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_KeyboardEvent;
struct SDL_Renderer;
struct SDL_Window;

namespace engine::sdl {

class FontChain;
class GuiSdl;
class SdlPainter;

/// A desktop window showing the drawing path's frames at the game's screen size, scaled to fit.
/// The mouse is finger 0 (down, move while down, up become engine::Input touches); the keys the game
/// reads (Escape the back key, L and M the developer keys, F12 the developer overlay's key) become
/// engine::Input keys, L and M not while the interface takes typing; the system clipboard serves
/// engine::Clipboard while the window is open; closing the window quits the engine as the game's own quit does.
class SdlWindow {
public:
    /// `width` x `height` is the game's screen in pixels; the window starts at `scale` of it.
    /// Throws std::runtime_error when there is no display or SDL cannot open a window.
    SdlWindow(const std::string& title, int width, int height, float scale, FontChain& fonts);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Hands the window's events to engine::Input; false once the window was closed.
    bool PumpEvents();
    /// Draws the frame and shows it; with `screenshot`, also puts what the window shows there as PNG
    /// bytes (false when it could not). A frame equal to the one shown is not drawn again (an idle
    /// screen costs next to nothing) unless the window was exposed or resized since.
    bool Present(const DrawList& list, Bytes* screenshot = nullptr);
    /// Why the last screenshot that failed was not taken.
    const std::string& ScreenshotError() const noexcept { return m_screenshotError; }
    bool IsOpen() const noexcept { return m_open; }
    /// The SDL id events for this window carry.
    unsigned WindowId() const;
    /// Empty, or the line saying the window was made smaller than asked to fit the display.
    const std::string& FitNote() const noexcept { return m_fitNote; }

private:
    void FeedKey(const SDL_KeyboardEvent& event);

    int m_width;
    int m_height;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlPainter> m_painter;
    std::unique_ptr<GuiSdl> m_gui;
    bool m_fullScreen = false;
    bool m_open = true;
    bool m_mouseDown = false;
    std::optional<DrawList> m_shown; ///< the frame on the screen
    std::string m_fitNote;
    std::string m_screenshotError;
};

} // namespace engine::sdl
