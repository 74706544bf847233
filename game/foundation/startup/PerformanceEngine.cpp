/*
 * Brings the telemetry plug-in up at the first frame and passes the game's load timings on to it.
 * OnInitialized queues StartPlugin, which completes one shared operation, the same one
 * WaitForCompletion hands to waiting code. Each timing start returns a handle that the matching
 * stop takes back, and codes other than OK end as a log line.
 */
#include "game/foundation/startup/PerformanceEngine.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/startup/Scenes.h"
#include "runtime/async/OrvanContext.h"

#include <exception>
#include <string>

namespace game {

// Returned by reference to the shared pointer, so ResetForTests can replace the operation for
// later callers.
std::shared_ptr<runtime::CallbackOperation<void>>& PerformanceServiceModule::CallbackOperation() {
    static std::shared_ptr<runtime::CallbackOperation<void>> operation =
        std::make_shared<runtime::CallbackOperation<void>>();
    return operation;
}

void PerformanceServiceModule::OnInitialized() {
    runtime::IContext::OrvanContext::Instance().AddOnFirstFrameEvent([] { StartPlugin(); });
}

void PerformanceServiceModule::StartPlugin() {
    auto& operation = CallbackOperation();
    // A completed operation means the start was already tried, so a second call does not start the
    // plug-in again.
    if (operation->IsCompleted()) {
        return;
    }
    // No graphics device here, so there is no Vulkan end-of-frame wait before the start.
    try {
        auto code = PerformanceEngine::Tuner().Start();
        Quenmark::Log::I("[Performance]:Tuner start " + engine::ToString(code));
        PerformanceEngine::Tuner().OnTelemetryUploaded = [](const std::string& name) {
            Quenmark::Log::I("Telemetry uploaded with request name: " + name);
        };
    } catch (const std::exception& error) {
        Quenmark::Log::I(std::string("[Performance]:Tuner start raised ") + error.what());
    } catch (...) {
        Quenmark::Log::I("[Performance]:Tuner start raised an unknown error");
    }
    // Stands after the try block, so an error code and an exception both get here and waiters are
    // released either way.
    operation->Callback();
}

void PerformanceServiceModule::ResetForTests() {
    CallbackOperation() = std::make_shared<runtime::CallbackOperation<void>>();
    engine::TelemetryPlugin::Instance().ResetForTests();
}

namespace {
const engine::ResetOnce resetPerformanceServiceModule{"game::PerformanceServiceModule",
                                                      [] { PerformanceServiceModule::ResetForTests(); }};
} // namespace

namespace {
void Check(engine::TelemetryPlugin::ErrorCode code, const char* what) {
    if (code != engine::TelemetryPlugin::ErrorCode::OK) {
        Quenmark::Log::I(std::string(what) + " failed:" + engine::ToString(code));
    }
}
} // namespace

std::uint64_t PerformanceEngine::StartLoadingGroup(const Metadata& metadata, Scenes scenes) {
    std::uint64_t handle = 0;
    // The scene is translated before the plug-in is called: Level_B goes out as 1001, and a value
    // outside the enumeration throws without starting a group. The handle stays 0 unless the
    // plug-in writes it.
    Check(Tuner().StartLoadingGroup(metadata, ScenesExtension::ToPerformanceScene(scenes), handle),
          "StartLoadingGroup");
    return handle;
}

void PerformanceEngine::StopLoadingGroup(std::uint64_t handle) {
    Check(Tuner().StopLoadingGroup(handle), "StopLoadingGroup");
}

std::uint64_t PerformanceEngine::StartRecordingLoadingTime(const Metadata& metadata, Scenes scenes) {
    std::uint64_t handle = 0;
    Check(Tuner().StartRecordingLoadingTime(metadata, ScenesExtension::ToPerformanceScene(scenes), handle),
          "StartRecordingLoadingTime");
    return handle;
}

void PerformanceEngine::StopRecordingLoadingTime(std::uint64_t handle) {
    Check(Tuner().StopRecordingLoadingTime(handle), "StopRecordingLoadingTime");
}

} // namespace game
