#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

/// Stand-in for the platform's frame-time and loading-time telemetry plug-in. It keeps the open
/// loading recordings and groups; tests make its start fail (an error code, or a raised error as a
/// broken plug-in does) and make its calls return error codes.
class TelemetryPlugin {
public:
    enum class ErrorCode : std::int32_t { OK = 0, NOT_INITIALIZED = 1, INVALID_HANDLE = 2, PLUGIN_ERROR = 3 };
    enum class StartMode { Succeed, ReturnError, Throw };

    struct LoadingMetadata {
        int state = 0;                ///< 1 first run, 5 between levels
        int source = 0;               ///< 9 the user's total wait for a group
        int network_connectivity = 0; ///< 0 unspecified, 1 Wi-Fi, 2 cellular
    };

    static TelemetryPlugin& Instance();

    ErrorCode Start();
    bool IsStarted() const noexcept { return m_started; }
    ErrorCode StartLoadingGroup(const LoadingMetadata& metadata, int scene, std::uint64_t& handle);
    ErrorCode StopLoadingGroup(std::uint64_t handle);
    ErrorCode StartRecordingLoadingTime(const LoadingMetadata& metadata, int scene, std::uint64_t& handle);
    ErrorCode StopRecordingLoadingTime(std::uint64_t handle);
    /// Recordings and groups started and not yet stopped.
    int OpenCount() const noexcept { return m_open; }
    int StartedRecordings() const noexcept { return m_recordings; }

    std::function<void(const std::string&)> OnTelemetryUploaded;

    void SetStartModeForTests(StartMode mode) noexcept { m_startMode = mode; }
    void SetFailCallsForTests(bool fail) noexcept { m_failCalls = fail; }
    void ResetForTests();

private:
    ErrorCode Open(std::uint64_t& handle);
    ErrorCode Close(std::uint64_t handle);
    StartMode m_startMode = StartMode::Succeed;
    bool m_failCalls = false;
    bool m_started = false;
    std::uint64_t m_next = 1;
    int m_open = 0;
    int m_recordings = 0;
};

std::string ToString(TelemetryPlugin::ErrorCode code);

} // namespace engine
