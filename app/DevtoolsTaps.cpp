#include "app/DevtoolsTaps.h"

#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "devtools/logwatch/LoggerWatcher.h"
#include "devtools/overlay/AlertWindow.h"
#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Input.h"
#include "engine/platform/LogCaptureState.h"
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace game::app {

namespace {

/// Frames a control may take to show: the panel scan runs on a worker, and a new window is laid out
/// unseen in its first frame.
constexpr int ShowFrames = 600;

/// Why a player could not tap the overlay's control as the last pass drew it; empty when they could.
std::string Unseen(const engine::GuiControl& control) {
    const engine::GuiRect& r = control.screenRect;
    if (r.width <= 0 || r.height <= 0) {
        return "not drawn";
    }
    const float x = r.x + r.width / 2;
    const float y = r.y + r.height / 2;
    if (x < 0 || y < 0 || x > static_cast<float>(engine::Application::screenWidth()) ||
        y > static_cast<float>(engine::Application::screenHeight())) {
        return "off screen";
    }
    return {};
}

/// Taps the control, or fails the run naming it when a player could not.
bool Tap(const std::string& caption) {
    const auto control = engine::Gui::FindControl(caption);
    if (const std::string why = control ? Unseen(*control) : "not drawn"; !why.empty()) {
        FailUnseen(caption, "the developer overlay", why); // the run's one line, printed at its end
        return false;
    }
    return engine::Gui::TapControl(caption);
}

/// On the terminal, and as a line of the run (the log console shows it).
void Tapped(const std::string& caption) {
    std::printf("devtools tap %s\n", caption.c_str());
    std::fflush(stdout);
    engine::Console::Log("devtools tap " + caption);
}

} // namespace

DevtoolsTaps::DevtoolsTaps(engine::Engine& engine, const Options& options) : m_engine(engine), m_options(options) {
    if (options.logCapture) {
        engine::LogCaptureState::SetTurnOn(true);
    }
    // Armed before the first scene, as on a device.
    engine.LoadHooks().Register(engine::LoadPhase::BeforeSceneLoad, "LoggerWatcher",
                                [] { devtools::LoggerWatcher::Initialize(); });
    m_keyHook = engine.AddFrameHook(engine::FramePhase::Update, [] {
        if (!engine::Input::GetKeyDown(engine::KeyCode::F12)) {
            return;
        }
        devtools::DebugBox* host = devtools::DebugBox::Get();
        if (host != nullptr && host->FindWindow<devtools::DebugWindow>() != nullptr) {
            devtools::DebugBox::CloseDebugWindow();
        } else {
            devtools::DebugBox::Run();
        }
    });
    m_alertLines = engine::Console::AddSink([](engine::LogType, std::string_view line) {
        constexpr std::string_view prefix = "[ODB] alert ";
        if (line.starts_with(prefix)) {
            std::printf("devtools alert %.*s\n", static_cast<int>(line.size() - prefix.size()),
                        line.data() + prefix.size());
            std::fflush(stdout);
        }
    });
}

DevtoolsTaps::~DevtoolsTaps() {
    devtools::LoggerWatcher::Reset(); // stops capture and joins the writer
    engine::Console::RemoveSink(m_alertLines);
    m_engine.RemoveFrameHook(m_keyHook);
}

bool DevtoolsTaps::AtFirstScene() {
    if (!m_options.devtools && m_options.devtoolsTaps.empty()) {
        return true;
    }
    devtools::DebugBox::Run();
    auto step = [this] { engine::StepAlongsideWorkers(m_engine, HeadlessPlayer::FrameSeconds); };
    // Enough frames after a tap for the --frames pictures to show what it opened.
    const int settle = std::max(m_options.frameEvery, 10) + 2;
    for (const std::string& caption : m_options.devtoolsTaps) {
        int frames = 0;
        // Seen in two passes in a row: the window is laid out and shown.
        int seen = 0;
        for (; frames < ShowFrames && seen < 2; ++frames) {
            step();
            seen = engine::Gui::FindControl(caption) ? seen + 1 : 0;
        }
        if (seen < 2) {
            std::fprintf(stderr, "bubble_game: --devtools-tap %s: the overlay shows no control of that caption\n",
                         caption.c_str());
            return false;
        }
        if (!Tap(caption)) {
            return false;
        }
        Tapped(caption);
        for (int i = 0; i < settle; ++i) {
            step();
        }
    }
    if (!m_options.devtoolsTaps.empty()) {
        // The player's touches must reach the game: the alerts the taps raised are answered with
        // their first button, and the frame-rate window folds back.
        for (int i = 0; i < 100 && devtools::DebugBox::Get()->FindWindow<devtools::AlertWindow>() != nullptr; ++i) {
            const auto& messages = devtools::DebugBox::Get()->FindWindow<devtools::AlertWindow>()->Manager().Messages();
            if (!messages.empty() && engine::Gui::FindControl(messages.top().Menus().front().Title)) {
                const std::string caption = messages.top().Menus().front().Title;
                if (!Tap(caption)) {
                    return false;
                }
                Tapped(caption);
                step(); // pressed; lifted in the step below
            }
            step();
        }
        devtools::DebugBox::BackDebugWindow();
        step();
    }
    return true;
}

} // namespace game::app
