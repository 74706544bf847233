#pragma once

namespace OrvanMediation {

/// Selects the remote-configuration source the library reads (the debug source while enabled).
class OMSettings {
public:
    static void EnableRemoteConfigDebugMode(bool enabled) noexcept;
    static bool IsRemoteConfigDebugModeEnabled() noexcept;
};

} // namespace OrvanMediation
