#include "mediation/engine/facade/PlatformExtension.h"

#include "mediation/engine/FormatServices.h"
#include "mediation/engine/facade/IPlatformClient.h"

#include <array>
#include <map>
#include <optional>
#include <stdexcept>

namespace OrvanMediation {

namespace {

struct Annotation {
    Core::Platform platform;
    PlatformStatus status;
    std::optional<bool> requiredInitSucceed; ///< absent: the network has no client annotation
    bool matchAndroid;
    bool matchIos;
};

constexpr std::array<Annotation, 6> kAnnotations{{
    {Core::Platform::CoreFramework, PlatformStatus::Running, std::nullopt, false, false},
    {Core::Platform::Facebook, PlatformStatus::Running, false, true, false},
    {Core::Platform::Admob, PlatformStatus::Running, false, false, true},
    {Core::Platform::Applovin, PlatformStatus::Running, true, false, false},
    {Core::Platform::Aps, PlatformStatus::Running, true, true, true},
    {Core::Platform::Adx, PlatformStatus::Running, true, false, false},
}};

const Annotation* Find(Core::Platform platform) noexcept {
    for (const Annotation& annotation : kAnnotations) {
        if (annotation.platform == platform) {
            return &annotation;
        }
    }
    return nullptr;
}

std::map<Core::Platform, std::unique_ptr<IPlatformClient>>& PlatformClients() {
    static std::map<Core::Platform, std::unique_ptr<IPlatformClient>> clients;
    return clients;
}

} // namespace

PlatformStatus PlatformExtension::GetStatus(Core::Platform platform) {
    const Annotation* annotation = Find(platform);
    if (annotation == nullptr) {
        throw std::out_of_range("No network " + ToString(platform));
    }
    return annotation->status;
}

std::pair<bool, bool> PlatformExtension::GetMatchKeys(Core::Platform platform) noexcept {
    const Annotation* annotation = Find(platform);
    return annotation != nullptr ? std::pair{annotation->matchAndroid, annotation->matchIos} : std::pair{false, false};
}

bool PlatformExtension::IsRequiredInitSucceed(Core::Platform platform) {
    const Annotation* annotation = Find(platform);
    if (annotation == nullptr || !annotation->requiredInitSucceed) {
        throw std::invalid_argument("Don't found PlatformClient Annotation for platform " + ToString(platform));
    }
    return *annotation->requiredInitSucceed;
}

IPlatformClient& PlatformExtension::GetPlatformClient(Core::Platform platform) {
    auto& clients = PlatformClients();
    auto found = clients.find(platform);
    if (found != clients.end()) {
        return *found->second;
    }
    auto client = CreatePlatformClient(platform);
    IPlatformClient& kept = *client;
    clients.emplace(platform, std::move(client));
    return kept;
}

std::unique_ptr<IPlatformClient> PlatformExtension::CreatePlatformClient(Core::Platform platform) {
    const Annotation* annotation = Find(platform);
    if (annotation == nullptr || !annotation->requiredInitSucceed) {
        // The spelling is the library's own.
        throw std::invalid_argument("Dot support for platform " + ToString(platform));
    }
    const auto& create = FormatServices::Get().CreatePlatformClient;
    if (!create) {
        throw std::logic_error("No platform clients are installed.");
    }
    auto client = create(platform);
    if (!client) {
        throw std::logic_error("No platform client for platform " + ToString(platform));
    }
    return client;
}

std::string PlatformExtension::GetAdClientClassName(Core::Platform platform, ADStyle style) {
    return GetPlatformClient(platform).RetrieveAdClientClassName(style);
}

void PlatformExtension::ResetForTests() { PlatformClients().clear(); }

} // namespace OrvanMediation
