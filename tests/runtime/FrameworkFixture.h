#pragma once

#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "runtime/RuntimeFixture.h"
#include "runtime/core/K.h"

#include <string>
#include <string_view>

/// A runtime test whose framework lines are all visible: the core settings asset is replaced by one at
/// level All, the console is captured and the facade starts afresh.
struct FrameworkTest : RuntimeTest {
    engine::ConsoleCapture console;

    FrameworkTest() {
        engine::Resources::UnloadAll();
        engine::Resources::Override("Settings/CoreSetting", R"({"LogLevel": -1})");
    }
    ~FrameworkTest() override {
        Kelvra::K::Reset();
        engine::Resources::UnloadAll();
    }

    /// A "K_CORE" line as the console shows it at that level.
    static std::string Core(std::string_view level, std::string_view message) {
        return "[" + std::string(level) + "]K_CORE : " + std::string(message);
    }
};
