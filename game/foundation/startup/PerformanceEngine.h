#pragma once

#include "engine/platform/TelemetryPlugin.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/core/StartupRegistry.h"

#include <cstdint>
#include <memory>

namespace game {

enum class Scenes : std::int32_t;

/// Starts the telemetry plug-in at the first frame and signals when it has started. Telemetry is
/// optional: a plug-in that fails to start (by code or by raising) is logged and the signal still
/// completes, so nothing waiting for it hangs.
class PerformanceServiceModule final : public runtime::IServiceModule {
public:
    void OnInitialized() override;
    std::optional<std::int32_t> ExecutePriority() const override { return 1; }

    /// Completed once the plug-in's start was tried.
    static std::shared_ptr<runtime::CallbackOperation<void>>& CallbackOperation();
    /// The first-frame handler's work, public for tests.
    static void StartPlugin();
    static void ResetForTests();
};

/// The game's thin interface to the telemetry plug-in. A call the plug-in refuses writes a debug
/// line and otherwise changes nothing; the handle is returned whatever the code.
class PerformanceEngine {
public:
    using Metadata = engine::TelemetryPlugin::LoadingMetadata;

    static engine::TelemetryPlugin& Tuner() { return engine::TelemetryPlugin::Instance(); }
    static runtime::CallbackOperation<void>& WaitForCompletion() {
        return *PerformanceServiceModule::CallbackOperation();
    }
    static std::uint64_t StartLoadingGroup(const Metadata& metadata, Scenes scenes);
    static void StopLoadingGroup(std::uint64_t handle);
    static std::uint64_t StartRecordingLoadingTime(const Metadata& metadata, Scenes scenes);
    static void StopRecordingLoadingTime(std::uint64_t handle);
};

} // namespace game
