// The game, headless: boots through the engine's load phases as on a phone, then runs frames.
#include "runtime/DeviceStandIns.h"
#include "runtime/DynamicPerformance.h"
#include "runtime/FrameworkHostUtil.h"
#include "runtime/MemoryAdvice.h"
#include "runtime/OrvanContext.h"
#include "runtime/OrvanSyncContext.h"
#include "runtime/StartupRegistry.h"
#include "runtime/Target33Compat.h"

#include "engine/AndroidBuildStandIn.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/MemoryAdviceNative.h"
#include "engine/ThermalNative.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Options {
    int frames = 300;
    std::string dataDir;
};

void PrintHelp() {
    std::puts("usage: bubble_game [options]\n"
              "  --frames N      frames to run headless (default 300)\n"
              "  --data-dir DIR  the persistent data folder\n"
              "  --help          this text");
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
        if (arg == "--frames") {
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (int rc = ParseOptions(argc, argv, options); rc >= 0) {
        return rc;
    }

    if (!options.dataDir.empty()) {
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    engine::Engine engine;
    runtime::StartupRegistry registry;
    registry.AddMethod("SyncContextUtil.Install", {0}, {engine::LoadPhase::SubsystemRegistration},
                       [] { runtime::SyncContextUtil::Install(); });
    registry.AddMethod("OrvanSyncContext.Install", {2147483647}, {engine::LoadPhase::BeforeSplashScreen},
                       [] { runtime::OrvanSyncContext::Install(); });
    Kelvra::FrameworkHostUtil::AddTo(registry);
    registry.AddModule("MemoryAdviceModule", {engine::LoadPhase::BeforeSceneLoad},
                       [] { return std::make_unique<runtime::MemoryAdviceModule>(); });
    registry.AddModule("DynamicPerformanceServiceModule", {engine::LoadPhase::BeforeSceneLoad},
                       [] { return std::make_unique<runtime::DynamicPerformanceServiceModule>(); });
    registry.AddModule("Target33CompatModule", {engine::LoadPhase::BeforeSceneLoad},
                       [] { return std::make_unique<runtime::Target33CompatModule>(); });
    runtime::RegisterDeviceStandIns();
    engine::AndroidBuildStandIn::Register();
    engine::MemoryAdviceNative::Register();
    engine::ThermalNative::Register();
    registry.InstallInto(engine);
    engine.Boot("");
    for (const auto& name : registry.Ran()) {
        std::printf("start-up: %s\n", name.c_str());
    }
    int firstFrames = 0;
    runtime::IContext::OrvanContext::Instance().AddOnFirstFrameEvent([&] { firstFrames = engine::Time::frameCount(); });
    engine.StepFrames(options.frames, 1.0 / 60.0);
    std::printf("first frame handlers ran at frame %d\n", firstFrames);
    std::printf("data folder: %s\n", engine::Application::persistentDataPath().c_str());
    std::printf("ran %d frames (%.2f s of game time)\n", engine::Time::frameCount(), engine::Time::time());
    return 0;
}
