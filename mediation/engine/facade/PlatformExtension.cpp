/*
 * Answers questions about ad networks from a fixed table and hands out one client per network. The
 * lookups find a network's row and return one of its optional annotations; the public getters turn
 * a missing one into an exception or a default. GetPlatformClient creates a client on first
 * request through the factory in FormatServices and keeps it for later calls. That factory must
 * therefore be installed before the first client is asked for. The client map has no lock of its
 * own.
 */
#include "mediation/engine/facade/PlatformExtension.h"

#include "engine/core/ResetRegistry.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/facade/IPlatformClient.h"

#include <array>
#include <map>
#include <optional>
#include <stdexcept>

namespace OrvanMediation {

namespace {

/// The annotations registered with one network.
struct Annotations {
    Core::Platform platform;
    std::optional<PlatformStatusAttribute> status;
    std::optional<PlatformClientAttribute> client; ///< absent: the network has no platform client
    std::optional<MatchKeys> matchKeys;
};

// A network must have a row here to be known at all. One without a client annotation, as
// CoreFramework is, still has a status and match keys, but asking for its client throws.
const std::array<Annotations, 6> kAnnotations{{
    {Core::Platform::CoreFramework, PlatformStatusAttribute{PlatformStatus::Running}, std::nullopt,
     MatchKeys{false, false}},
    {Core::Platform::Facebook, PlatformStatusAttribute{PlatformStatus::Running}, PlatformClientAttribute{false},
     MatchKeys{true, false}},
    {Core::Platform::Admob, PlatformStatusAttribute{PlatformStatus::Running}, PlatformClientAttribute{false},
     MatchKeys{false, true}},
    {Core::Platform::Applovin, PlatformStatusAttribute{PlatformStatus::Running}, PlatformClientAttribute{true},
     MatchKeys{false, false}},
    {Core::Platform::Aps, PlatformStatusAttribute{PlatformStatus::Running}, PlatformClientAttribute{true},
     MatchKeys{true, true}},
    {Core::Platform::Adx, PlatformStatusAttribute{PlatformStatus::Running}, PlatformClientAttribute{true},
     MatchKeys{false, false}},
}};

// Returns a pointer into the constant table, valid for as long as the table is, or null for a
// network that has no row.
const Annotations* Find(Core::Platform platform) noexcept {
    for (const Annotations& annotations : kAnnotations) {
        if (annotations.platform == platform) {
            return &annotations;
        }
    }
    return nullptr;
}

// Built on first call, so it doesn't depend on the order in which static objects of different
// files are set up.
std::map<Core::Platform, std::unique_ptr<IPlatformClient>>& PlatformClients() {
    static std::map<Core::Platform, std::unique_ptr<IPlatformClient>> clients;
    return clients;
}

} // namespace

// The three specialisations differ only in the field they return. Nothing comes back both for an
// unknown network and for a row lacking that annotation, so callers can't tell the two apart.
template <>
std::optional<PlatformStatusAttribute> PlatformExtension::GetAttributeOfType(Core::Platform platform) noexcept {
    const Annotations* annotations = Find(platform);
    return annotations != nullptr ? annotations->status : std::nullopt;
}

template <>
std::optional<PlatformClientAttribute> PlatformExtension::GetAttributeOfType(Core::Platform platform) noexcept {
    const Annotations* annotations = Find(platform);
    return annotations != nullptr ? annotations->client : std::nullopt;
}

template <>
std::optional<MatchKeys> PlatformExtension::GetAttributeOfType(Core::Platform platform) noexcept {
    const Annotations* annotations = Find(platform);
    return annotations != nullptr ? annotations->matchKeys : std::nullopt;
}

// Throws for a network without a row; every row in the table carries a status.
PlatformStatus PlatformExtension::GetStatus(Core::Platform platform) {
    auto status = GetAttributeOfType<PlatformStatusAttribute>(platform);
    if (!status) {
        throw std::out_of_range("No network " + ToString(platform));
    }
    return status->Status;
}

std::pair<bool, bool> PlatformExtension::GetMatchKeys(Core::Platform platform) noexcept {
    auto keys = GetAttributeOfType<MatchKeys>(platform);
    // An unknown network gives the same pair of false values as a row whose keys are both off, and
    // unlike GetStatus it doesn't throw.
    return keys ? std::pair{keys->Android, keys->iOS} : std::pair{false, false};
}

bool PlatformExtension::IsRequiredInitSucceed(Core::Platform platform) {
    auto client = GetAttributeOfType<PlatformClientAttribute>(platform);
    // Having no client annotation is an error here, not a "no": CoreFramework throws, while Admob
    // returns a plain answer.
    if (!client) {
        throw std::invalid_argument("Don't found PlatformClient Annotation for platform " + ToString(platform));
    }
    return client->RequiredInitSucceed;
}

// The reference stays valid until ResetForTests clears the map, because entries are never replaced
// and each client sits behind its own pointer.
IPlatformClient& PlatformExtension::GetPlatformClient(Core::Platform platform) {
    auto& clients = PlatformClients();
    auto found = clients.find(platform);
    if (found != clients.end()) {
        return *found->second;
    }
    // Creation comes before the insert, so when it throws the map gains no entry and a later call
    // tries again.
    auto client = CreatePlatformClient(platform);
    // Taken before the move, which empties the local pointer; the client itself stays at the same
    // address.
    IPlatformClient& kept = *client;
    clients.emplace(platform, std::move(client));
    return kept;
}

// Makes a new client on each call and gives it to the caller; the shared one comes from
// GetPlatformClient. The table is checked first, so an unsupported network is refused even when no
// factory is installed.
std::unique_ptr<IPlatformClient> PlatformExtension::CreatePlatformClient(Core::Platform platform) {
    if (!GetAttributeOfType<PlatformClientAttribute>(platform)) {
        // The spelling is the library's own.
        throw std::invalid_argument("Dot support for platform " + ToString(platform));
    }
    const auto& create = FormatServices::Get().CreatePlatformClient;
    if (!create) {
        throw std::logic_error("No platform clients are installed.");
    }
    auto client = hooks::Call(create, platform);
    // A factory may return null for a network it doesn't implement. Stopping that here lets
    // GetPlatformClient dereference the result without a check.
    if (!client) {
        throw std::logic_error("No platform client for platform " + ToString(platform));
    }
    return client;
}

// Creates and keeps the network's client if it isn't there yet, so it can throw whatever
// CreatePlatformClient throws.
std::string PlatformExtension::GetAdClientClassName(Core::Platform platform, ADStyle style) {
    return GetPlatformClient(platform).RetrieveAdClientClassName(style);
}

// Destroys the kept clients; references handed out earlier must not be used afterwards.
void PlatformExtension::ResetForTests() { PlatformClients().clear(); }

namespace {
const engine::ResetOnce resetPlatformExtension{"OrvanMediation::PlatformExtension",
                                               [] { PlatformExtension::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
