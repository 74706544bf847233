#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace OrvanMediation {

class IPlatformClient;

/// The annotations a network of Core::Platform carries, each registered with the network in the
/// registry's table and read with PlatformExtension::GetAttributeOfType.
struct PlatformStatusAttribute {
    PlatformStatus Status;
};
/// Marks a network that has a platform client; RequiredInitSucceed: its start-up must confirm.
struct PlatformClientAttribute {
    bool RequiredInitSucceed;
};
/// Whether the network's units are matched on Android and on iOS.
struct MatchKeys {
    bool Android;
    bool iOS;
};

/// The network registry: the fixed annotations of each network and one platform client per network
/// for the whole process, made on first use. Main thread only.
class PlatformExtension {
public:
    /// The network's annotation of kind T (PlatformStatusAttribute, PlatformClientAttribute or
    /// MatchKeys), or none.
    template <typename T>
    static std::optional<T> GetAttributeOfType(Core::Platform platform) noexcept;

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

template <>
std::optional<PlatformStatusAttribute> PlatformExtension::GetAttributeOfType(Core::Platform platform) noexcept;
template <>
std::optional<PlatformClientAttribute> PlatformExtension::GetAttributeOfType(Core::Platform platform) noexcept;
template <>
std::optional<MatchKeys> PlatformExtension::GetAttributeOfType(Core::Platform platform) noexcept;

} // namespace OrvanMediation
