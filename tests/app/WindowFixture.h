#pragma once

// The game's window in a test: SDL events pushed into the window's queue (as the display would
// deliver them) reach the game through the window, one frame at a time. Needs a display (run under
// xvfb-run); skipped without one.

#include "PlayFixture.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace game::app::test {

inline constexpr float WindowScale = 0.5f;

struct WindowTest : PlayTest {
    std::unique_ptr<engine::sdl::FontChain> fonts;
    std::unique_ptr<engine::sdl::SdlWindow> window;
    bool set = false;

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        set = true;
        PlayTest::SetUp();
        fonts = std::make_unique<engine::sdl::FontChain>();
        window = std::make_unique<engine::sdl::SdlWindow>("window test", Width(), Height(), WindowScale, *fonts);
    }
    void TearDown() override {
        if (!set) {
            return;
        }
        window.reset();
        fonts.reset();
        PlayTest::TearDown();
    }

    static int Width() { return engine::Application::screenWidth(); }
    static int Height() { return engine::Application::screenHeight(); }

    /// One frame as the game's window runs it: the step, the picture, then the window's events.
    void Frame() {
        engine.Step(1.0 / 60);
        window->Present(engine::SceneDrawer::Build(Width(), Height()));
        window->PumpEvents();
    }
    template <class Done>
    bool FramesUntil(Done done, int cap) {
        for (int i = 0; i < cap; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }

    void PushKey(Uint32 type, SDL_Keycode symbol) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window->WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = symbol;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(symbol);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    /// A key pressed in one frame and let go in the next, as a finger on a keyboard does.
    void PressKey(SDL_Keycode symbol) {
        PushKey(SDL_KEYDOWN, symbol);
        Frame();
        PushKey(SDL_KEYUP, symbol);
        Frame();
    }

    void PushMouse(Uint32 type, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window->WindowId();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = at.x;
            event.motion.y = at.y;
        } else {
            event.button.windowID = window->WindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

} // namespace game::app::test
