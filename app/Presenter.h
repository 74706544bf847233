#pragma once

#include "app/Options.h"
#include "engine/core/FramePacing.h"
#include "engine/io/Files.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
struct DrawList;
namespace sdl {
class FontChain;
class OffscreenFrames;
class SdlWindow;
} // namespace sdl
} // namespace engine

namespace game::app {

/// Shows the frames the drawing path lays out: in a window (--window), as PNG pictures
/// (--frames DIR), and one screenshot with its list of bubbles (--screenshot FILE). Runs at the
/// end of every frame; without any of those options it does nothing and needs no display.
class Presenter {
public:
    /// Throws std::runtime_error when the window, a font or the frames folder is not there.
    Presenter(engine::Engine& engine, const Options& options);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    bool HasWindow() const noexcept { return m_window != nullptr; }
    /// False once the window was closed.
    bool WindowOpen() const;
    /// Whether the screenshot asked for has been written.
    bool ScreenshotWritten() const noexcept { return m_screenshotWritten; }
    /// Why the screenshot could not be written (it is not tried again); empty when nothing failed.
    const std::string& ScreenshotError() const noexcept { return m_screenshotError; }
    /// Why the first frame picture that failed was not written (no later one is tried); empty when none failed.
    const std::string& FramesError() const noexcept { return m_framesError; }

private:
    void OnFrame();
    /// The screenshot taken this frame and its list of the frame's bubbles, written as a pair.
    void WriteScreenshot(const engine::DrawList& list, const engine::Bytes& picture);

    engine::Engine& m_engine;
    Options m_options;
    std::unique_ptr<engine::sdl::FontChain> m_fonts;
    std::unique_ptr<engine::sdl::SdlWindow> m_window;
    std::unique_ptr<engine::sdl::OffscreenFrames> m_frames;
    int m_hook = 0;
    int m_windowLines = 0; ///< the console sink that prints the windows' lines
    int m_frameIndex = 0;
    int m_framesWithBubbles = 0;
    bool m_screenshotWritten = false;
    std::string m_screenshotError;
    std::string m_framesError;
    engine::FrameLimiter m_limiter;
};

} // namespace game::app
