// The game, headless: boots through the engine's load phases as on a phone, runs the splash's
// start-up chain on a manual clock (1/60 s a frame, as fast as it can) and stops at the first scene.
#include "game/field/BubbleScreen.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/GameStartup.h"
#include "game/field/FieldSettings.h"
#include "game/foundation/Scenes.h"

#include "runtime/DeviceStandIns.h"
#include "runtime/FrameworkHostUtil.h"
#include "runtime/OrvanSyncContext.h"
#include "runtime/StartupRegistry.h"

#include "engine/AndroidBuildStandIn.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/MemoryAdviceNative.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneObject.h"
#include "engine/ThermalNative.h"
#include "engine/ThreadPool.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <thread>

namespace {

struct Options {
    int frames = 36000;
    std::string dataDir;
    bool acceptPrivacy = false;
};

void PrintHelp() {
    std::puts("usage: bubble_game [options]\n"
              "  --accept-privacy  accept the privacy dialog without asking\n"
              "  --frames N        most frames to run before giving up (default 36000)\n"
              "  --data-dir DIR    the persistent data folder\n"
              "  --help            this text");
}

bool ParseInt(std::string_view text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

int ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bubble_game: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--accept-privacy") {
            options.acceptPrivacy = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (v == nullptr || !ParseInt(v, options.frames)) {
                if (v != nullptr) {
                    std::fprintf(stderr, "bubble_game: --frames wants a whole number, not '%s'\n", v);
                }
                return 2;
            }
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (v == nullptr) {
                return 2;
            }
            options.dataDir = v;
        } else {
            std::fprintf(stderr, "bubble_game: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    return -1;
}

/// The start-up steps with their progress: one rewritten line on a terminal, plain lines otherwise.
class ProgressDisplay {
public:
    explicit ProgressDisplay(bool terminal) : m_terminal(terminal) {}

    void Started(const runtime::Module& module) {
        m_startedAt[module.Name()] = {Now(), std::chrono::steady_clock::now()};
        Show("started " + module.Name());
    }
    void Ended(const runtime::Module& module, bool failed) {
        const auto& [gameStart, realStart] = m_startedAt[module.Name()];
        const double took = Now() - gameStart;
        const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - realStart).count();
        char line[160];
        std::snprintf(line, sizeof line, "%-22s %s in %.3f s of game time (%.1f ms)", module.Name().c_str(),
                      failed ? "FAILED" : "done", took, real);
        Line(line);
    }
    void Progress(float fraction) {
        m_percent = static_cast<int>(fraction * 100.0f);
        if (m_terminal) {
            Show("");
        }
    }
    void Line(const std::string& text) {
        if (m_terminal) {
            std::printf("\r\033[K");
        }
        std::printf("start-up [%3d%%] %s\n", m_percent, text.c_str());
        std::fflush(stdout);
    }
    void Finish() {
        if (m_terminal) {
            std::printf("\r\033[K");
            std::fflush(stdout);
        }
    }

private:
    static double Now() { return engine::Engine::Current().RealtimeSinceStartup(); }
    void Show(const std::string& text) {
        if (!m_terminal) {
            return;
        }
        std::printf("\r\033[Kloading [%3d%%] %s", m_percent, text.c_str());
        std::fflush(stdout);
    }
    bool m_terminal;
    int m_percent = 0;
    std::map<std::string, std::pair<double, std::chrono::steady_clock::time_point>> m_startedAt;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (int rc = ParseOptions(argc, argv, options); rc >= 0) {
        return rc;
    }

    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    engine::EngineOptions engineOptions;
    engineOptions.wallClock = std::make_unique<engine::SystemWallClock>();
    engine::Engine engine(std::move(engineOptions));
    engine.Scenes().RegisterScene("Splash", [](engine::Scene& scene) { game::Launcher::BuildSplashScene(scene); });
    engine.Scenes().RegisterScene("Level_B", [](engine::Scene&) { engine::SceneObject::Create("LevelMap"); });
    engine.Scenes().RegisterScene("Playground", [](engine::Scene&) { engine::SceneObject::Create("Playground"); });

    game::GameManager::ScreenInitializer = [] {
        game::BubbleScreen::Initialize();
        return game::BubbleScreen::PhysicWidth();
    };
    game::InstallFieldSettingsSavers();
    runtime::StartupRegistry registry;
    registry.AddMethod("SyncContextUtil.Install", {0}, {engine::LoadPhase::SubsystemRegistration},
                       [] { runtime::SyncContextUtil::Install(); });
    Kelvra::FrameworkHostUtil::AddTo(registry);
    game::AutoRegistry::AddTo(registry);
    runtime::RegisterDeviceStandIns();
    engine::AndroidBuildStandIn::Register();
    engine::MemoryAdviceNative::Register();
    engine::ThermalNative::Register();
    registry.InstallInto(engine);

    ProgressDisplay display(isatty(STDOUT_FILENO) != 0);
    game::Launcher::OnStepStarted = [&](const runtime::Module& module) { display.Started(module); };
    game::Launcher::OnStepEnded = [&](const runtime::Module& module, bool failed) { display.Ended(module, failed); };
    game::Launcher::OnProgress = [&](float fraction) { display.Progress(fraction); };
    bool firstScene = false;
    game::Launcher::OnFirstSceneActive = [&] { firstScene = true; };

    bool declined = false;
    game::Launcher::OpenPrivacyDialog = [&](std::function<void()> accept) {
        if (options.acceptPrivacy) {
            display.Line("privacy dialog accepted (--accept-privacy)");
            accept();
            return;
        }
        if (isatty(STDIN_FILENO) == 0) {
            std::fprintf(stderr,
                         "bubble_game: the privacy dialog waits for the player's acceptance, and there is no "
                         "terminal to ask on.\nRun it again with --accept-privacy to accept the privacy policy "
                         "and the terms of service.\n");
            declined = true;
            return;
        }
        display.Finish();
        std::printf("Privacy: the game stores your progress on this device and sends usage data.\n"
                    "Do you accept the privacy policy and the terms of service? [y/N] ");
        std::fflush(stdout);
        std::string answer;
        std::getline(std::cin, answer);
        if (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes") {
            accept();
        } else {
            std::fprintf(stderr, "bubble_game: the privacy dialog was not accepted; the game stops.\n");
            declined = true;
        }
    };

    const double bootStart = engine.RealtimeSinceStartup();
    engine.Boot("Splash");
    for (const auto& name : registry.Ran()) {
        display.Line("hook " + name);
    }
    while (!firstScene && !declined && engine::Time::frameCount() < options.frames) {
        engine.Step(1.0 / 60.0);
    }
    display.Finish();
    // Let background writes (stored preferences, archives) finish and post back before teardown.
    engine.Quit();
    for (int i = 0; i < 100000 && !engine::ThreadPool::Shared().Idle(); ++i) {
        engine.Step(1.0 / 60.0);
        std::this_thread::yield();
    }
    engine.Step(1.0 / 60.0);
    engine::PlayerPrefs::Save();
    if (declined) {
        return 3;
    }
    if (!firstScene) {
        std::fprintf(stderr, "bubble_game: no first scene after %d frames\n", engine::Time::frameCount());
        return 1;
    }
    display.Progress(1.0f);
    display.Line("first scene active");
    engine::Scene* active = engine.Scenes().ActiveScene();
    std::printf("first scene: %s (frame %d, %.2f s of game time, boot to scene %.2f s)\n",
                active != nullptr ? active->name().c_str() : "?", engine::Time::frameCount(), engine::Time::time(),
                engine.RealtimeSinceStartup() - bootStart);
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    return 0;
}
