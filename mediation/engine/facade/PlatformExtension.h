#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <memory>
#include <string>
#include <utility>

namespace OrvanMediation {

class IPlatformClient;

/// The network registry: the fixed annotations of each network and one platform client per network
/// for the whole process, made on first use. Main thread only.
class PlatformExtension {
public:
    /// Throws std::out_of_range for a value that is no network.
    static PlatformStatus GetStatus(Core::Platform platform);
    /// (Android, iOS); false, false for a network without match keys.
    static std::pair<bool, bool> GetMatchKeys(Core::Platform platform) noexcept;
    /// Throws std::invalid_argument("Don't found PlatformClient Annotation for platform {0}").
    static bool IsRequiredInitSucceed(Core::Platform platform);
    /// The one client of the network, made on first use.
    static IPlatformClient& GetPlatformClient(Core::Platform platform);
    /// Throws std::invalid_argument("Dot support for platform {0}") for a network without a client.
    static std::unique_ptr<IPlatformClient> CreatePlatformClient(Core::Platform platform);
    static std::string GetAdClientClassName(Core::Platform platform, ADStyle style);

    /// Forgets the clients made so far (tests).
    static void ResetForTests();
};

} // namespace OrvanMediation
