#include "app/Presenter.h"

#include "app/WindowTaps.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/media/Audio.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlLibraries.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace game::app {

namespace {

/// A screenshot waits for a settled board: this many frames in a row with this many bubbles.
constexpr int ScreenshotBubbles = 12;
constexpr int ScreenshotSettleFrames = 90;

bool IsBubble(const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Sprite && c.sprite.starts_with("bubble_");
}

} // namespace

Presenter::Presenter(engine::Engine& engine, const Options& options) : m_engine(engine), m_options(options) {
    // The run names each window as it opens and closes (and the map's box preview), headless and
    // windowed, whatever the console prints.
    m_windowLines = engine::Console::AddSink([](engine::LogType, std::string_view line) {
        constexpr std::string_view prefix = "[WindowUIManager] ";
        constexpr std::string_view mapPrefix = "[LevelMap] "; // the map's own steps, such as the box preview
        if (line.starts_with(prefix)) {
            std::printf("window %.*s\n", static_cast<int>(line.size() - prefix.size()), line.data() + prefix.size());
            std::fflush(stdout);
        } else if (line.starts_with(mapPrefix)) {
            std::printf("  level map: %.*s\n", static_cast<int>(line.size() - mapPrefix.size()),
                        line.data() + mapPrefix.size());
            std::fflush(stdout);
        }
    });
    const bool any = options.window || !options.framesDir.empty() || !options.screenshot.empty();
    if (!any) {
        return;
    }
    m_fonts = std::make_unique<engine::sdl::FontChain>();
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    if (options.window) {
        m_window =
            std::make_unique<engine::sdl::SdlWindow>("Bubble Shooter", width, height, options.windowScale, *m_fonts);
        if (!m_window->FitNote().empty()) {
            std::printf("%s\n", m_window->FitNote().c_str());
            std::fflush(stdout);
        }
        if (options.autoplay) {
            // The scripted player's touches go through the window as mouse events, as a player's would.
            const unsigned id = m_window->WindowId();
            SetPlayerTouchSink([id, width, height](const engine::Touch& touch) {
                // The window's own size: it may have been made smaller to fit the display, or resized.
                int windowWidth = width;
                int windowHeight = height;
                SDL_GetWindowSize(SDL_GetWindowFromID(id), &windowWidth, &windowHeight);
                const float scale = static_cast<float>(windowWidth) / static_cast<float>(width);
                SDL_Event event{};
                const int x = static_cast<int>(touch.position.x * scale);
                const int y = static_cast<int>((static_cast<float>(height) - touch.position.y) * scale);
                if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) {
                    event.type = SDL_MOUSEMOTION;
                    event.motion.windowID = id;
                    event.motion.state = SDL_BUTTON_LMASK;
                    event.motion.x = x;
                    event.motion.y = y;
                } else {
                    event.type = touch.phase == engine::TouchPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                    event.button.windowID = id;
                    event.button.button = SDL_BUTTON_LEFT;
                    event.button.state = event.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    event.button.clicks = 1;
                    event.button.x = x;
                    event.button.y = y;
                }
                SDL_PushEvent(&event);
            });
        }
    }
    if (!options.framesDir.empty() || (!options.window && !options.screenshot.empty())) {
        if (!options.framesDir.empty()) {
            std::error_code error;
            std::filesystem::create_directories(options.framesDir, error);
            if (!std::filesystem::is_directory(options.framesDir)) {
                throw std::runtime_error("the frames folder " + options.framesDir + " cannot be made");
            }
        }
        m_frames = std::make_unique<engine::sdl::OffscreenFrames>(width, height, *m_fonts);
    }
    // The window and the frames hear the game through the mixer; headless runs keep the record only.
    engine::sdl::SdlAudio::Install();
    m_hook = engine.AddFrameHook(engine::FramePhase::Presentation, [this] { OnFrame(); });
}

Presenter::~Presenter() {
    SetPlayerTouchSink(nullptr);
    engine::Console::RemoveSink(m_windowLines);
    if (m_hook != 0) {
        m_engine.RemoveFrameHook(m_hook);
        engine::Audio::SetOutput(nullptr); // the mixer closes before the window and the fonts
    }
}

bool Presenter::WindowOpen() const { return m_window != nullptr && m_window->IsOpen(); }

void Presenter::OnFrame() {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    const engine::DrawList list = engine::SceneDrawer::Build(width, height);
    ++m_frameIndex;

    bool screenshotNow = false;
    if (!m_options.screenshot.empty() && !m_screenshotWritten && m_screenshotError.empty()) {
        int bubbles = 0;
        for (const auto& c : list.commands) {
            bubbles += IsBubble(c) ? 1 : 0;
        }
        m_framesWithBubbles = bubbles >= ScreenshotBubbles ? m_framesWithBubbles + 1 : 0;
        screenshotNow = m_framesWithBubbles >= ScreenshotSettleFrames;
    }
    engine::Bytes shot;
    bool taken = false;
    if (m_window != nullptr) {
        if (m_window->IsOpen()) {
            taken = m_window->Present(list, screenshotNow ? &shot : nullptr) && screenshotNow;
            if (screenshotNow && !taken) {
                m_screenshotError = m_window->ScreenshotError();
            }
            // As fast as the player can play is too fast to watch, and an idle map would spin a
            // core. A vsync present waits for the display, but an unchanged frame is not presented
            // and a virtual display has no vsync: the limiter holds the loop to 60 a second, and
            // after a present that waited it has little left to wait.
            std::this_thread::sleep_for(m_limiter.Delay(std::chrono::steady_clock::now()));
            if (!m_window->PumpEvents()) {
                // Closing the window quits, as the game's own quit does: the engine's quit has
                // saved the preferences; background writes are let finish.
                for (int i = 0; i < 200 && !engine::ThreadPool::Shared().Idle(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                if (m_options.ScriptedPlayer()) {
                    std::fflush(stdout);
                    std::_Exit(0);
                }
            }
        }
    }
    if (m_frames != nullptr) {
        const bool frameDue =
            !m_options.framesDir.empty() && m_framesError.empty() && m_frameIndex % m_options.frameEvery == 0;
        const bool shotDue = screenshotNow && m_window == nullptr;
        if (frameDue || shotDue) {
            m_frames->Draw(list);
        }
        if (frameDue) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%06d.png", m_frameIndex);
            const std::filesystem::path picture = std::filesystem::path(m_options.framesDir) / name;
            if (const engine::FileResult saved = m_frames->SavePng(picture); !saved) {
                // The pictures are a record of the run: one missing ends it rather than leave a gap.
                m_framesError = "the frame " + picture.string() + " was not written: " + saved.error;
            }
        }
        if (shotDue) {
            const engine::FileResult encoded = m_frames->EncodePng(shot);
            taken = encoded.ok;
            m_screenshotError = encoded.error;
        }
    }
    if (taken) {
        WriteScreenshot(list, shot);
    }
}

void Presenter::WriteScreenshot(const engine::DrawList& list, const engine::Bytes& picture) {
    const int width = engine::Application::screenWidth();
    const int height = engine::Application::screenHeight();
    nlohmann::json bubbles = nlohmann::json::array();
    for (const auto& c : list.commands) {
        if (IsBubble(c)) {
            bubbles.push_back(
                {{"sprite", c.sprite}, {"x", c.x + c.width / 2}, {"y", c.y + c.height / 2}, {"radius", c.width / 2}});
        }
    }
    const std::string text = nlohmann::json{{"width", width}, {"height", height}, {"bubbles", bubbles}}.dump(1) + '\n';
    // The picture and its list are a pair: neither replaces its file unless both do.
    const std::filesystem::path screenshot = m_options.screenshot;
    const engine::FileResult written =
        engine::sdl::WritePictureAndListing(screenshot, picture, screenshot.string() + ".json",
                                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    m_screenshotWritten = written.ok;
    m_screenshotError = written.error;
}

} // namespace game::app
