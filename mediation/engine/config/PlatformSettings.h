#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvanMediation {

/// The fallback keys of one network.
struct MetaKey {
    std::optional<std::string> android; ///< the app key on Android when the configuration names none
    std::optional<std::string> iOS;
    std::optional<std::string> extraArguments;
};

/// One network the application carries.
struct PlatformInfo {
    std::int32_t platformId = 0;
    std::optional<std::string> androidVersionName; ///< empty: the network is off on Android
    std::optional<std::string> iosVersionName;
    MetaKey metaKeys;

    Core::Platform Platform() const noexcept { return static_cast<Core::Platform>(platformId); }
    void SetPlatform(Core::Platform platform) noexcept { platformId = static_cast<std::int32_t>(platform); }
    bool IsRuntimeValid() const noexcept { return androidVersionName && !androidVersionName->empty(); }
    /// The key the mediation configuration names for the network when it is not empty, else
    /// `metaKeys.android`, else the empty text.
    std::string GetAppKey(const std::optional<std::string>& configuredKey) const;
};

/// The packaged settings resource "sorvel_mediation_config", mapped field by field; keys missing in
/// the text keep their defaults, unknown keys are ignored.
struct PlatformSettings {
    static constexpr std::string_view ResourceName = "sorvel_mediation_config";

    std::optional<std::string> appId;
    std::optional<std::string> appStoreUrl;
    std::optional<std::string> userTrackingUsageDescriptionEn =
        std::string("This uses device info for more personalized ads and content");
    std::optional<std::vector<PlatformInfo>> platforms;

    /// The entries with a network id whose Android version is set, in their order; none without a list.
    std::optional<std::vector<PlatformInfo>> SupportedRuntimePlatforms() const;
    /// The first entry of the network, or an all-empty one.
    PlatformInfo SearchPlatform(Core::Platform network) const;

    /// The settings in the text; nothing when it is not a JSON object (or a field has the wrong kind).
    static std::optional<PlatformSettings> FromJson(std::string_view text);
    /// Loads the resource now. A missing resource or an empty text throws std::runtime_error with the
    /// library's message when `throwExceptionOnNullOrEmpty`, else gives the defaults; so does a text
    /// that maps to nothing.
    static PlatformSettings RetrieveSync(bool throwExceptionOnNullOrEmpty);
};

} // namespace OrvanMediation
