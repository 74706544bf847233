#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

/// Draws the immediate-mode interface's last pass (engine::Gui) over the game's frame on an SDL
/// renderer; with a window it also gives the interface the window's keys and text (the finger stays
/// engine::Input's, the clipboard engine::Clipboard's). One renderer at a time serves the interface: the first one to
/// draw keeps it until it goes.
class GuiSdl {
public:
    explicit GuiSdl(SDL_Renderer* renderer, SDL_Window* window = nullptr);
    ~GuiSdl();
    GuiSdl(const GuiSdl&) = delete;
    GuiSdl& operator=(const GuiSdl&) = delete;

    /// Draws the last pass, when there was one and this renderer serves the interface.
    void Render();
    /// Whether a text field of the interface has the keyboard (typed letters are its, not the game's).
    bool TakesText() const;
    /// Hands a key or text event to the interface; other events are left alone.
    void ProcessEvent(const SDL_Event& event);

private:
    bool Bind();
    void Unbind();

    SDL_Renderer* m_renderer;
    SDL_Window* m_window;
    std::uint64_t m_generation = 0;
    bool m_bound = false;
};

} // namespace engine::sdl
