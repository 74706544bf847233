/*
 * Holds one process-wide switch, off at start, as an atomic so threads can set and read it without
 * a lock.
 */
#include "mediation/engine/config/OMSettings.h"

#include <atomic>

namespace OrvanMediation {

namespace {
std::atomic<bool> g_remoteConfigDebugMode{false};
}

void OMSettings::EnableRemoteConfigDebugMode(bool enabled) noexcept { g_remoteConfigDebugMode.store(enabled); }

bool OMSettings::IsRemoteConfigDebugModeEnabled() noexcept { return g_remoteConfigDebugMode.load(); }

} // namespace OrvanMediation
