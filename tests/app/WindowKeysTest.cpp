// Keys pressed in a real window: the game's keys (L the replay window, M the coin level) and, in
// developer builds, F12 opening and closing the overlay, the log console's list moved by the arrow
// keys and its filter field keeping typed letters from the game; and the system clipboard behind
// engine::Clipboard. SDL key events are pushed into the window's queue as the display would deliver
// them. Needs a display (run under xvfb-run).
#include "WindowFixture.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Console.h"
#include "engine/core/ThreadPool.h"
#include "engine/ui/Gui.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#if BUBBLE_DEVELOPER_TOOLS
#include "app/DevtoolsTaps.h"
#include "devtools/overlay/ConsolePanel.h"
#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugWindow.h"
#endif

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace game::app::test {
namespace {

struct WindowKeys : WindowTest {
    /// Frames until `done`, letting the shared pool's work (the overlay's panel scan) progress.
    template <class Done>
    bool WorkUntil(Done done, int cap = 600) {
        for (int i = 0; i < cap && !done(); ++i) {
            engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(5));
            Frame();
        }
        return done();
    }
    static bool Drawn(const std::string& caption) { return engine::Gui::FindControl(caption).has_value(); }
    /// Clicks the middle of the control the last pass drew with that caption.
    void Click(const std::string& caption) {
        const auto control = engine::Gui::FindControl(caption);
        ASSERT_TRUE(control.has_value()) << "no control " << caption;
        const engine::GuiRect r = control->screenRect;
        const SDL_Point at{static_cast<int>((r.x + r.width / 2) * WindowScale),
                           static_cast<int>((r.y + r.height / 2) * WindowScale)};
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        Frame();
        PushMouse(SDL_MOUSEBUTTONUP, at);
        Frame();
        Frame();
    }
};

TEST_F(WindowKeys, LOpensTheReplayWindowAndMSetsTheCoinLevel) {
    // The replay window opens over a dump in the data folder; an empty one is a replay of nothing.
    std::ofstream(engine::Application::persistentDataPath() / "data.json") << "[]";
    const int level = GameManager::Role()->CurrentLevel;
    PressKey(SDLK_l);
    EXPECT_TRUE(
        FramesUntil([] { return ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_GameReplay); }, 600))
        << "L never opened the replay window";
    EXPECT_EQ(GameManager::Role()->CurrentLevel, level);
    PressKey(SDLK_m);
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1000000);
}

TEST_F(WindowKeys, TheSystemClipboardServesTheEngineWhileTheWindowIsOpen) {
    engine::Clipboard::SetText("copied in the game");
    char* system = SDL_GetClipboardText();
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system, "copied in the game");
    SDL_free(system);
    ASSERT_EQ(SDL_SetClipboardText("copied elsewhere"), 0) << SDL_GetError();
    EXPECT_EQ(engine::Clipboard::GetText(), "copied elsewhere");

    window.reset();
    engine::Clipboard::SetText("kept in memory");
    EXPECT_EQ(engine::Clipboard::GetText(), "kept in memory");
}

#if BUBBLE_DEVELOPER_TOOLS

bool OverlayOpen() {
    const devtools::DebugBox* host = devtools::DebugBox::Get();
    return host != nullptr && host->FindWindow<devtools::DebugWindow>() != nullptr;
}

TEST_F(WindowKeys, F12OpensTheOverlayAndClosesIt) {
    DevtoolsTaps devtools(engine, Options{});
    Frame();
    EXPECT_FALSE(OverlayOpen());
    PressKey(SDLK_F12);
    EXPECT_TRUE(OverlayOpen());
    EXPECT_TRUE(WorkUntil([] { return Drawn("FPS"); })) << "the frame-rate button never showed";
    PressKey(SDLK_F12);
    EXPECT_FALSE(OverlayOpen());
    Frame();
    EXPECT_FALSE(Drawn("FPS"));
    PressKey(SDLK_F12);
    EXPECT_TRUE(OverlayOpen()) << "a third press opens it again";
}

TEST_F(WindowKeys, TheConsoleListMovesWithArrowKeysAndItsFilterKeepsTypedLetters) {
    DevtoolsTaps devtools(engine, Options{});
    PressKey(SDLK_F12);
    ASSERT_TRUE(WorkUntil([] { return Drawn("FPS"); }));
    Click("FPS");
    ASSERT_TRUE(WorkUntil([] { return Drawn("系统日志"); })) << "the panels never showed";
    Click("系统日志");
    auto* panel = dynamic_cast<devtools::ConsolePanel*>(
        devtools::DebugBox::Get()->FindWindow<devtools::DebugWindow>()->Selected());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WorkUntil([] { return Drawn("清除"); }));
    Click("清除");
    for (const char* line : {"line one", "line two", "line three"}) {
        engine::Console::Log(line);
    }
    auto rowOf = [&](std::string_view message) -> std::optional<std::string> {
        for (const auto& control : engine::Gui::Controls()) {
            if (control.caption.ends_with(":" + std::string(message))) {
                return control.caption;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(WorkUntil([&] { return rowOf("line one").has_value(); }));
    const auto rowIndex = [&](std::string_view message) {
        for (std::size_t i = 0; i < panel->_listEntries.size(); ++i) {
            if (panel->_listEntries[i].message == message) {
                return static_cast<int>(i);
            }
        }
        return -2;
    };

    // Keys go to the list once it was clicked.
    PressKey(SDLK_DOWN);
    EXPECT_EQ(panel->_listViewState.row, -1) << "no key before the list has the keyboard";
    Click(*rowOf("line one"));
    ASSERT_EQ(panel->_listViewState.row, rowIndex("line one"));
    PressKey(SDLK_DOWN);
    EXPECT_EQ(panel->_listViewState.row, rowIndex("line two"));
    PressKey(SDLK_UP);
    EXPECT_EQ(panel->_listViewState.row, rowIndex("line one"));
    PressKey(SDLK_END);
    EXPECT_EQ(panel->_listViewState.row, panel->_listViewState.totalRows - 1);
    PressKey(SDLK_HOME);
    EXPECT_EQ(panel->_listViewState.row, 0);

    // A letter typed into the filter is the field's, not the game's developer key.
    const int level = GameManager::Role()->CurrentLevel;
    Click("##field0");
    PushKey(SDL_KEYDOWN, SDLK_m);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window->WindowId();
    std::strcpy(text.text.text, "m");
    ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
    Frame();
    PushKey(SDL_KEYUP, SDLK_m);
    Frame();
    Frame();
    EXPECT_EQ(panel->SearchFilter.value_or(""), "m");
    EXPECT_EQ(GameManager::Role()->CurrentLevel, level);
    // The arrow keys then move the field's cursor, not the list.
    const int row = panel->_listViewState.row;
    PressKey(SDLK_DOWN);
    EXPECT_EQ(panel->_listViewState.row, row);
}

#endif

} // namespace
} // namespace game::app::test
