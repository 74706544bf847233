/*
 * Turns the packaged settings text into a PlatformSettings and answers questions about its list of
 * networks. RetrieveSync loads the resource and passes the text to FromJson, which maps the root
 * and calls InfoOf for each entry and TextOf for text fields. Those helpers report a wrong kind by
 * throwing; FromJson catches that, logs it and gives nothing, so one bad entry discards the whole
 * text and not just itself.
 */
#include "mediation/engine/config/PlatformSettings.h"

#include "engine/io/Resources.h"
#include "mediation/engine/core/L.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace OrvanMediation {

namespace {

using Json = nlohmann::json;

/// A text field: absent or null stays none; another kind throws json::type_error.
std::optional<std::string> TextOf(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// A missing or null id stays 0, which SupportedRuntimePlatforms later leaves out. A metaKeys of
// another kind than object is passed over, while a wrong kind inside it throws.
PlatformInfo InfoOf(const Json& entry) {
    PlatformInfo info;
    if (!entry.is_object()) {
        throw std::invalid_argument("a platform entry is not an object");
    }
    if (auto id = entry.find("platformId"); id != entry.end() && !id->is_null()) {
        info.platformId = id->get<std::int32_t>();
    }
    info.androidVersionName = TextOf(entry, "androidVersionName");
    info.iosVersionName = TextOf(entry, "iosVersionName");
    if (auto keys = entry.find("metaKeys"); keys != entry.end() && keys->is_object()) {
        info.metaKeys.android = TextOf(*keys, "android");
        info.metaKeys.iOS = TextOf(*keys, "iOS");
        info.metaKeys.extraArguments = TextOf(*keys, "extraArguments");
    }
    return info;
}

} // namespace

// An empty configured key counts as not configured, so it falls through to the packaged Android
// key.
std::string PlatformInfo::GetAppKey(const std::optional<std::string>& configuredKey) const {
    if (configuredKey && !configuredKey->empty()) {
        return *configuredKey;
    }
    return metaKeys.android.value_or(std::string());
}

std::optional<std::vector<PlatformInfo>> PlatformSettings::SupportedRuntimePlatforms() const {
    // No list and a list without usable entries stay distinct: the first gives nothing, the second
    // an empty vector.
    if (!platforms) {
        return std::nullopt;
    }
    std::vector<PlatformInfo> supported;
    for (const PlatformInfo& info : *platforms) {
        if (info.platformId != 0 && info.IsRuntimeValid()) {
            supported.push_back(info);
        }
    }
    return supported;
}

PlatformInfo PlatformSettings::SearchPlatform(Core::Platform network) const {
    if (platforms) {
        for (const PlatformInfo& info : *platforms) {
            // Compares ids only, so the entry found may be one that is off on Android; check
            // IsRuntimeValid where that matters.
            if (info.Platform() == network) {
                return info;
            }
        }
    }
    return PlatformInfo{};
}

std::optional<PlatformSettings> PlatformSettings::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value that is no object, so it
    // returns below without a log line.
    Json root = Json::parse(text, nullptr, false);
    if (!root.is_object()) {
        return std::nullopt;
    }
    try {
        PlatformSettings settings;
        settings.appId = TextOf(root, "appId");
        settings.appStoreUrl = TextOf(root, "appStoreUrl");
        // The test keeps the built-in description when the key is absent; an explicit null still
        // replaces it with none.
        if (root.contains("userTrackingUsageDescriptionEn")) {
            settings.userTrackingUsageDescriptionEn = TextOf(root, "userTrackingUsageDescriptionEn");
        }
        if (auto list = root.find("platforms"); list != root.end() && !list->is_null()) {
            if (!list->is_array()) {
                throw std::invalid_argument("platforms is not an array");
            }
            // Filled apart and moved in once complete: "[]" gives an empty list, while null leaves
            // platforms unset.
            std::vector<PlatformInfo> infos;
            for (const Json& entry : *list) {
                infos.push_back(InfoOf(entry));
            }
            settings.platforms = std::move(infos);
        }
        return settings;
    } catch (const std::exception& error) {
        L::E(std::string("Mediation config file can not be read: ") + error.what());
        return std::nullopt;
    }
}

PlatformSettings PlatformSettings::RetrieveSync(bool throwExceptionOnNullOrEmpty) {
    auto text = engine::Resources::LoadText(ResourceName);
    if (!text) {
        if (throwExceptionOnNullOrEmpty) {
            throw std::runtime_error("Mediation config file load failed for name " + std::string(ResourceName));
        }
        return PlatformSettings{};
    }
    if (text->empty()) {
        if (throwExceptionOnNullOrEmpty) {
            throw std::runtime_error("Mediation config file's content is null!");
        }
        return PlatformSettings{};
    }
    // The flag does not reach this step: text that can not be mapped gives the defaults even when
    // throwing was asked for.
    return FromJson(*text).value_or(PlatformSettings{});
}

} // namespace OrvanMediation
