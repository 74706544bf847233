/*
 * Turns configuration and device state into the values the mediation library works with. App ids
 * come from the settings resource and are either one plain number or a list of entries per
 * platform, from which the parser picks. The other helpers derive language and region codes, name
 * the network state, read remote values through the FormatServices seam and cut the host from the
 * configured base address.
 */
#include "mediation/engine/config/ConfigHelpers.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "engine/platform/NetworkReachability.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/config/OMSettings.h"
#include "mediation/engine/config/PlatformSettings.h"

#include <array>
#include <charconv>
#include <regex>

namespace OrvanMediation {

namespace {
bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true; // the empty text too, as "^[0-9]*$" matches it
}
} // namespace

// Walks the pieces between '~' characters, each a prefix letter, a hyphen and digits. With prefix
// 'i', "a-12~i-34" gives "34". The first piece with the wanted prefix wins at once; a default
// piece is only remembered, since a better match may follow, and the last default counts.
std::optional<std::string> AppIdParser::FindPlatformAppId(std::string_view ids, char prefix) {
    static const std::regex piecePattern("^([aiwme:])-([0-9]*)$");
    std::optional<std::string> fallback;
    std::size_t start = 0;
    // The bound includes the size, so an empty list or a trailing '~' still yields one empty
    // piece, which is logged as badly formatted. After the last piece, start is size + 1 and the
    // loop ends.
    while (start <= ids.size()) {
        std::size_t end = ids.find('~', start);
        if (end == std::string_view::npos) {
            end = ids.size();
        }
        std::string piece(ids.substr(start, end - start));
        std::smatch match;
        if (!std::regex_match(piece, match, piecePattern)) {
            engine::Console::LogWarning("Bad format id found:" + piece + " ");
        } else if (match[1].str()[0] == PrefixDefaults) {
            fallback = match[2].str();
        } else if (match[1].str()[0] == prefix) {
            // The digits may be empty, so "i-" gives an empty id rather than nothing.
            return match[2].str();
        }
        start = end + 1;
    }
    return fallback;
}

std::optional<std::string> AppIdParser::GetAppId(std::string_view originId, char prefix) {
    // A plain number applies to every platform, so the prefix is ignored. Empty input takes this
    // path too and comes back as an empty id.
    if (AllDigits(originId)) {
        return std::string(originId);
    }
    return FindPlatformAppId(originId, prefix);
}

std::string AppIdParser::GetAppId(std::string_view originId) {
    // This overload looks for the Android entry and makes a missing one an error, where the
    // overload with a prefix returns nothing.
    auto id = GetAppId(originId, PrefixAndroid);
    if (!id) {
        throw std::runtime_error("Not found matched appId!origin id =" + std::string(originId));
    }
    return *id;
}

namespace {

/// The settings resource's `appId`, read now.
std::string SettingsAppId() {
    auto text = engine::Resources::LoadText(PlatformSettings::ResourceName);
    if (!text) {
        throw std::runtime_error("mediation config file can not loaded as text asset!");
    }
    if (text->empty()) {
        throw std::runtime_error("mediation config file's content is null!");
    }
    // Text that cannot be parsed falls back to default settings, so the check below decides
    // whether there is an id to use.
    const PlatformSettings settings = PlatformSettings::FromJson(*text).value_or(PlatformSettings{});
    if (!settings.appId || settings.appId->empty()) {
        throw std::runtime_error("app_id in mdp file is null or empty.");
    }
    return *settings.appId;
}

} // namespace

std::string AppIdParser::GetAppId() { return GetAppId(SettingsAppId()); }

// Returns nothing when no entry fits the prefix, but still throws when the settings cannot be read
// or hold no id.
std::optional<std::string> AppIdParser::GetRuntimeAppId(char prefix) { return GetAppId(SettingsAppId(), prefix); }

std::string LanguageUtil::GetLanguageCode() {
    return GetLanguageCode(static_cast<int>(engine::Application::systemLanguage()));
}

std::string LanguageUtil::GetRegionCode() {
    // The region part of the device locale: "th_TH" and "zh-HK.UTF-8" give TH and HK, "en" nothing.
    std::string locale = engine::Application::deviceLocale();
    std::size_t separator = locale.find_first_of("_-");
    if (separator == std::string::npos) {
        return {};
    }
    std::string region;
    for (std::size_t i = separator + 1; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i) {
        char c = locale[i];
        // Only ASCII letters are raised, independent of the process locale.
        region += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // Everything after the first separator counts, so "zh-Hant_TW" yields "HANT_TW" and "es_419"
    // yields "419"; neither has two characters, and both give an empty result.
    return region.size() == 2 ? region : std::string();
}

// The position in the table is the language number, so entries must not be reordered: 10 gives
// "en" and 40 gives "zh_CN". Numbers outside 0 to 42 throw.
std::string LanguageUtil::GetLanguageCode(int language) {
    // The engine's language numbering: Afrikaans 0 to Unknown 42.
    static constexpr std::array<const char*, 43> kCodes{
        "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",    "et",    "fo", "fi", "fr",
        "de", "el", "he", "hu", "is", "in", "it", "ja", "ko", "lv", "lt",    "no",    "pl", "pt", "ro",
        "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_CN", "zh-HK", "en"};
    if (language < 0 || language >= static_cast<int>(kCodes.size())) {
        throw LanguageOutOfRange();
    }
    return kCodes[static_cast<std::size_t>(language)];
}

std::string NetworkUtils::GetNetworkStatus() {
    switch (engine::Network::internetReachability()) {
    case engine::NetworkReachability::NotReachable: return "None";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "Mobile";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
    }
    // Reached only by a value outside the three enumerators.
    return "Unknown";
}

bool NetworkUtils::NetAvailable() {
    return engine::Network::internetReachability() != engine::NetworkReachability::NotReachable;
}

// Empty text counts as 0; other text must be a number from first to last character. "1.5" gives
// 1.5, while "1.5s", " 1.5" and "+1.5" throw, as does a number out of range. The decimal separator
// is a point in every locale.
double ConfigValue::DoubleValue() const {
    if (m_text.empty()) {
        return 0;
    }
    double value = 0;
    const char* begin = m_text.data();
    const char* end = begin + m_text.size();
    auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end) {
        throw std::invalid_argument("not a number: " + m_text);
    }
    return value;
}

// The numbers are those the RemoteConfigValue seam expects: 0 for debug, 1 for remote.
int URemoteConfig::GetRemoteSource() noexcept { return OMSettings::IsRemoteConfigDebugModeEnabled() ? 0 : 1; }

std::optional<ConfigValue> URemoteConfig::GetValue(std::string_view key) {
    const auto& read = FormatServices::Get().RemoteConfigValue;
    // With the seam unfilled there is no source to ask, which callers see just like a missing key.
    // An empty text, in contrast, is a value.
    if (!read) {
        return std::nullopt;
    }
    auto text = hooks::Call(read, key, GetRemoteSource());
    if (!text) {
        return std::nullopt;
    }
    return ConfigValue(std::move(*text));
}

// The argument has no influence: every call gives the host of the configured base address.
std::string DomainDistributionImpl::DistributeDomain(std::string_view) const {
    std::string_view address = MediationConfigManager::Settings().BaseAddress;
    std::size_t scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        // Skips the three characters of "://" as well, so that the search below finds the slash
        // that starts the path.
        address.remove_prefix(scheme + 3);
    }
    // Without a slash the whole rest is taken; a port stays part of the result.
    return std::string(address.substr(0, address.find('/')));
}

} // namespace OrvanMediation
