/*
 * Simulates a telemetry service by handing out numeric handles and tracking which of them are
 * open. Start has to succeed before the other calls do anything but return NOT_INITIALIZED. Groups
 * and recordings both go through Open and Close and share one handle set, and only recordings are
 * counted separately. The open handles live in a static set outside the class, next to the
 * counters in the single instance.
 */
#include "engine/platform/TelemetryPlugin.h"

#include "engine/core/ResetRegistry.h"

#include <set>

namespace engine {

namespace {
std::set<std::uint64_t>& OpenHandles() {
    static std::set<std::uint64_t> handles;
    return handles;
}
} // namespace

TelemetryPlugin& TelemetryPlugin::Instance() {
    static TelemetryPlugin plugin;
    return plugin;
}

namespace {
const ResetOnce resetTelemetryPlugin{"engine::TelemetryPlugin", [] { TelemetryPlugin::Instance().ResetForTests(); }};
} // namespace

TelemetryPlugin::ErrorCode TelemetryPlugin::Start() {
    switch (m_startMode) {
    // Both failing modes leave before m_started is set, so calls after a failed first start still
    // return NOT_INITIALIZED.
    case StartMode::Throw: throw std::runtime_error("telemetry plug-in failed to start");
    case StartMode::ReturnError: return ErrorCode::PLUGIN_ERROR;
    case StartMode::Succeed: break;
    }
    m_started = true;
    return ErrorCode::OK;
}

TelemetryPlugin::ErrorCode TelemetryPlugin::Open(std::uint64_t& handle) {
    // Cleared first so that a failed call leaves 0 in the caller's variable; real handles start at
    // 1.
    handle = 0;
    if (!m_started) {
        return ErrorCode::NOT_INITIALIZED;
    }
    if (m_failCalls) {
        return ErrorCode::PLUGIN_ERROR;
    }
    handle = m_next++;
    OpenHandles().insert(handle);
    ++m_open;
    return ErrorCode::OK;
}

TelemetryPlugin::ErrorCode TelemetryPlugin::Close(std::uint64_t handle) {
    if (!m_started) {
        return ErrorCode::NOT_INITIALIZED;
    }
    // A forced failure comes before the erase, so the handle stays open and counted and can be
    // closed once calls succeed again.
    if (m_failCalls) {
        return ErrorCode::PLUGIN_ERROR;
    }
    // erase returns 0 for a handle that was not issued or is already closed, so a second Close
    // cannot lower m_open twice.
    if (OpenHandles().erase(handle) == 0) {
        return ErrorCode::INVALID_HANDLE;
    }
    --m_open;
    return ErrorCode::OK;
}

TelemetryPlugin::ErrorCode TelemetryPlugin::StartLoadingGroup(const LoadingMetadata&, int, std::uint64_t& handle) {
    return Open(handle);
}

TelemetryPlugin::ErrorCode TelemetryPlugin::StopLoadingGroup(std::uint64_t handle) { return Close(handle); }

TelemetryPlugin::ErrorCode TelemetryPlugin::StartRecordingLoadingTime(const LoadingMetadata&, int,
                                                                      std::uint64_t& handle) {
    ErrorCode code = Open(handle);
    if (code == ErrorCode::OK) {
        ++m_recordings;
    }
    return code;
}

TelemetryPlugin::ErrorCode TelemetryPlugin::StopRecordingLoadingTime(std::uint64_t handle) { return Close(handle); }

// m_next is left alone, so numbers are not reused and a handle from before the reset gives
// INVALID_HANDLE instead of matching a new one.
void TelemetryPlugin::ResetForTests() {
    m_startMode = StartMode::Succeed;
    m_failCalls = false;
    m_started = false;
    m_open = 0;
    m_recordings = 0;
    OpenHandles().clear();
    OnTelemetryUploaded = nullptr;
}

std::string ToString(TelemetryPlugin::ErrorCode code) {
    switch (code) {
    case TelemetryPlugin::ErrorCode::OK: return "OK";
    case TelemetryPlugin::ErrorCode::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case TelemetryPlugin::ErrorCode::INVALID_HANDLE: return "INVALID_HANDLE";
    case TelemetryPlugin::ErrorCode::PLUGIN_ERROR: return "PLUGIN_ERROR";
    }
    // Reached only by a value outside the enumerators, which is shown as its number.
    return std::to_string(static_cast<int>(code));
}

} // namespace engine
