#pragma once

#include "devtools/overlay/DebugBox.h"
#include "devtools/overlay/DebugInjector.h"
#include "devtools/overlay/DebugWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/ui/Gui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace devtools::test {

/// An engine on a manual clock with the 1080 x 1920 screen; the overlay's host lives in its scene.
/// Panels a test registers are unregistered with the fixture.
struct DevtoolsTest : ::testing::Test {
    DevtoolsTest() { engine.emplace(); }
    ~DevtoolsTest() override {
        // A scan still running would find the next test's panels.
        for (int i = 0; i < 200 && !engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(50)); ++i) {
        }
        for (int id : registered) {
            DebugInjector::Unregister(id);
        }
        engine.reset();
        engine::ResetRegistry::ResetAll();
    }

    template <typename T>
    void Mark(const std::string& typeName) {
        registered.push_back(
            DebugInjector::Register(typeName, [] { return std::unique_ptr<IDebugPanel>(std::make_unique<T>()); }));
    }
    void Step(int frames = 1, double seconds = 1.0 / 60.0) { engine->StepFrames(frames, seconds); }
    /// Steps until the frame-rate window's panel scan has ended (it runs on the shared pool).
    DebugWindow& Scanned() {
        DebugWindow* window = DebugBox::Get()->FindWindow<DebugWindow>();
        for (int i = 0; i < 2000 && window->State == InitializeState::Initializing; ++i) {
            engine::ThreadPool::Shared().WaitForProgress(std::chrono::milliseconds(50));
            Step();
        }
        return *window;
    }
    /// Taps the control the last pass drew with that caption: down in one pass, up in the next.
    void Tap(const std::string& caption) {
        ASSERT_TRUE(engine::Gui::TapControl(caption)) << "no control " << caption;
        Step(2);
    }
    bool Drawn(const std::string& caption) const { return engine::Gui::FindControl(caption).has_value(); }
    std::vector<WindowDelegate*> Windows() const { return DebugBox::Get()->Windows(); }

    engine::ConsoleCapture console; ///< quiet: alerts and scan errors are console lines
    std::optional<engine::Engine> engine;
    std::vector<int> registered;
};

} // namespace devtools::test
