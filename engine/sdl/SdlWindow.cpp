/*
 * Opens the desktop window, turns its events into the engine's input and shows the frames it is
 * handed. The constructor brings up video, window, renderer, painter and interface in that order
 * and then routes the clipboard and the browser opener to SDL; the destructor undoes this from the
 * other end. PumpEvents feeds touches and keys and forgets m_shown when the window changes, while
 * Present compares the new frame with m_shown and leaves the screen alone when they are equal.
 * Once a quit event has cleared m_open it stays false.
 */
#include "engine/sdl/SdlWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/SystemBrowser.h"
#include "engine/sdl/GuiSdl.h"
#include "engine/sdl/SdlLibraries.h"
#include "engine/sdl/SdlPainter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__unix__) && !defined(__ANDROID__)
#include <sys/stat.h>
#include <unistd.h>
#endif

static_assert(SDL_VERSION_ATLEAST(2, 0, 14), "the desktop browser opens through SDL_OpenURL, from SDL 2.0.14");

namespace engine::sdl {

namespace {

// One row of the table that FeedKey searches. The symbol is SDL's layout-dependent key code, so L
// is the key that types an L, wherever it sits on the keyboard.
struct GameKey {
    SDL_Keycode symbol;
    KeyCode key;
    bool letter; ///< typed text as well: not the game's while the interface takes typing
};

/// The keys the game reads: the back key, the developer keys (replay, coin level) and the overlay's key.
constexpr GameKey GameKeys[] = {
    {SDLK_ESCAPE, KeyCode::Escape, false},
    {SDLK_l, KeyCode::L, true},
    {SDLK_m, KeyCode::M, true},
    {SDLK_F12, KeyCode::F12, false},
};

#if defined(__unix__) && !defined(__ANDROID__)
/// The library starts xdg-open and reports success before the program is found, so a desktop
/// without it would take a link and say nothing: look for it first, as execlp would.
bool OpenerOnPath() {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
    std::size_t from = 0;
    // The bound is inclusive so that an empty last entry is still tried. With "/bin:" (5
    // characters) the passes start at 0 and 5, and the second finds an empty entry, which stands
    // for the current folder; the next start, 6, ends the loop.
    while (from <= folders.size()) {
        const std::size_t to = std::min(folders.find(':', from), folders.size());
        const std::string folder = to > from ? folders.substr(from, to - from) : ".";
        const std::string file = folder + "/xdg-open";
        struct stat found {};
        // A folder can carry the execute permission too, so the entry must also be a regular file.
        if (::stat(file.c_str(), &found) == 0 && S_ISREG(found.st_mode) && ::access(file.c_str(), X_OK) == 0) {
            return true;
        }
        from = to + 1;
    }
    return false;
}
#else
bool OpenerOnPath() { return true; }
#endif

// Both ways of failing end in a console warning, since nothing is returned to the caller. The view
// need not end in a null character, hence the string copy for the C call.
void OpenInDesktopBrowser(std::string_view url) {
    if (!OpenerOnPath()) {
        Console::LogWarning("[browser] cannot open " + std::string(url) + ": no xdg-open on PATH");
        return;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Console::LogWarning("[browser] cannot open " + std::string(url) + ": " + SDL_GetError());
    }
}

} // namespace

// The destructor does not run when a constructor throws, so each failure below must itself release
// what has been opened up to that point.
SdlWindow::SdlWindow(const std::string& title, int width, int height, float scale, FontChain& fonts)
    : m_width(width), m_height(height) {
    EnsureLibraries();
    // Without a display the library falls back to a driver that shows nothing, and the window would
    // wait unseen; only a driver asked for by name (SDL_VIDEODRIVER) is meant.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool named = asked != nullptr && *asked != '\0';
    auto unset = [](const char* name) { return std::getenv(name) == nullptr || *std::getenv(name) == '\0'; };
    if (!named && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        throw std::runtime_error("no display for a window: DISPLAY and WAYLAND_DISPLAY are not set");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no display for a window: ") + SDL_GetError());
    }
    // Success above is not enough: the library may have settled on a driver without a visible
    // window even though a display variable is set.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display for a window: the video driver could not open one");
    }
    int w = static_cast<int>(std::lround(static_cast<float>(width) * scale));
    int h = static_cast<int>(std::lround(static_cast<float>(height) * scale));
    // A window larger than the display could not be reached: it shrinks, keeping its shape, to fit.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 && (w > usable.w || h > usable.h)) {
        // The smaller of the two ratios makes both sides fit. A 1000x2000 window on a usable
        // 1600x1000 has ratios 1.6 and 0.5, so it becomes 500x1000. Rounding down keeps it within
        // the bounds, and the floor of 1 keeps a very thin window from losing a side.
        const float fit = std::min(static_cast<float>(usable.w) / static_cast<float>(w),
                                   static_cast<float>(usable.h) / static_cast<float>(h));
        const int fittedW = std::max(1, static_cast<int>(std::floor(static_cast<float>(w) * fit)));
        const int fittedH = std::max(1, static_cast<int>(std::floor(static_cast<float>(h) * fit)));
        m_fitNote = "the window of " + std::to_string(w) + "x" + std::to_string(h) + " is made " +
                    std::to_string(fittedW) + "x" + std::to_string(fittedH) + " to fit the display's usable " +
                    std::to_string(usable.w) + "x" + std::to_string(usable.h);
        Console::Log("[window] " + m_fitNote);
        w = fittedW;
        h = fittedH;
    }
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr) {
        // The text is copied first because the clean-up calls may replace SDL's last error.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("the window did not open: " + reason);
    }
    // Any renderer synchronised with the display is tried first; the software one is the fallback
    // when none can be made.
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (m_renderer == nullptr) {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_renderer == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("the window has no renderer: " + reason);
    }
    // Mouse positions arrive in the game's pixels, whatever the window's size.
    SDL_RenderSetLogicalSize(m_renderer, width, height);
    m_painter = std::make_unique<SdlPainter>(m_renderer, fonts);
    m_gui = std::make_unique<GuiSdl>(m_renderer, m_window);
    // The backend captures nothing from this window, but it needs SDL's video subsystem, so the
    // destructor takes it back before shutting that down.
    Clipboard::SetBackend({[](std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); },
                           [] {
                               // SDL hands over a buffer that the caller must release with
                               // SDL_free, so the text is copied out before that.
                               char* text = SDL_GetClipboardText();
                               std::string copied = text != nullptr ? text : "";
                               SDL_free(text);
                               return copied;
                           }});
    SystemBrowser::SetDisplay(OpenInDesktopBrowser);
}

SdlWindow::~SdlWindow() {
    Clipboard::SetBackend({});     // back to memory
    SystemBrowser::SetDisplay({}); // back to the console line
    // Both were built on m_renderer. Left to the automatic destruction of members, they would go
    // after this body, when the renderer no longer exists.
    m_gui.reset();
    m_painter.reset();
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned SdlWindow::WindowId() const { return SDL_GetWindowID(m_window); }

bool SdlWindow::PumpEvents() {
    SDL_Event event;
    // SDL counts y down from the top and the touches count it up from the bottom. In a game 1920
    // high, a click at y 100 is fed as 1820.
    auto touch = [&](int x, int y, TouchPhase phase) {
        Input::FeedTouch({0, {static_cast<float>(x), static_cast<float>(m_height - y)}, phase});
    };
    while (SDL_PollEvent(&event) != 0) {
        // The interface sees every event, and the switch below still handles it afterwards.
        m_gui->ProcessEvent(event);
        switch (event.type) {
        case SDL_QUIT:
            // The flag lets the engine be told to quit once, however many quit events arrive. A
            // window can also be pumped with no engine running.
            if (m_open) {
                m_open = false;
                if (Engine::HasCurrent()) {
                    Engine::Current().Quit();
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // m_mouseDown keeps the phases paired: movement counts only between a left press and
            // its release, and a release without a press seen here ends no touch.
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_mouseDown = true;
                touch(event.button.x, event.button.y, TouchPhase::Began);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown) {
                touch(event.motion.x, event.motion.y, TouchPhase::Moved);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                touch(event.button.x, event.button.y, TouchPhase::Ended);
            }
            break;
        // The kind of window event is not looked at, so a move or a focus change also makes the
        // next Present draw.
        case SDL_WINDOWEVENT:
            // Exposed, resized or restored: what was shown may be gone.
            m_shown.reset();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: FeedKey(event.key); break;
        default: break;
        }
    }
    return m_open;
}

void SdlWindow::FeedKey(const SDL_KeyboardEvent& event) {
    for (const GameKey& entry : GameKeys) {
        if (entry.symbol != event.keysym.sym) {
            continue;
        }
        // Releases pass even while the interface takes typing; otherwise a letter held down when
        // typing began would stay pressed for the game. Presses are fed once, without the
        // keyboard's repeats.
        if (event.type == SDL_KEYUP) {
            Input::ReleaseKey(entry.key);
        } else if (event.repeat == 0 && !(entry.letter && m_gui->TakesText())) {
            Input::PressKey(entry.key);
        }
        return;
    }
}

bool SdlWindow::Present(const DrawList& list, Bytes* screenshot) {
    if (Application::fullScreen() != m_fullScreen) {
        m_fullScreen = Application::fullScreen();
        SDL_SetWindowFullscreen(m_window, m_fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        m_shown.reset();
    }
    // A screenshot needs a freshly drawn buffer, so it bypasses this shortcut. Returning here also
    // skips the present and any wait for the display's refresh, so the caller's loop is not paced
    // by this call.
    if (screenshot == nullptr && m_shown && *m_shown == list) {
        return true;
    }
    m_shown = list;
    // The order puts the interface on top of the game's frame, in the screenshot as well.
    m_painter->Draw(list);
    m_gui->Render();
    bool written = true;
    if (screenshot != nullptr) {
        // Read back before presenting: the buffer shown afterwards is undefined.
        int w = 0;
        int h = 0;
        // The picture takes the renderer's real output size, which differs from the game's size
        // when the window is scaled.
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // The surface and the read share one pixel format and the surface's own row length, so the
        // pixels land where the encoder expects them. Failing to create or read reports SDL's
        // error; a failed encoding reports its own.
        const FileResult taken = surface != nullptr && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                                            surface->pixels, surface->pitch) == 0
                                     ? EncodePng(surface, *screenshot)
                                     : FileResult::Failure(SDL_GetError());
        written = taken.ok;
        if (!written) {
            m_screenshotError = taken.error;
            Console::LogError("[window] the screenshot was not taken: " + taken.error);
        }
        SDL_FreeSurface(surface);
    }
    // The frame is shown even when its screenshot failed; only the return value tells the two
    // apart.
    SDL_RenderPresent(m_renderer);
    return written;
}

} // namespace engine::sdl
