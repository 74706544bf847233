/*
 * Builds the query text of a configuration request and masks the ids in such text before it
 * reaches a log. RequestFacts::Current takes one snapshot of the engine, the device facts and the
 * test mode; ToGetParameters then works from that snapshot and the two texts given at
 * construction. HideIdentifiers runs on the finished text and finds pairs by key, so a key renamed
 * in the pair table must be renamed in its list too.
 */
#include "mediation/engine/config/MediationParameter.h"

#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "mediation/engine/config/ConfigHelpers.h"
#include "mediation/engine/core/MediationSwitches.h"

#include <array>
#include <utility>

namespace OrvanMediation {

RequestFacts RequestFacts::Current() {
    RequestFacts facts;
    facts.Package = engine::Application::identifier();
    // With no AppInfo hook set, facts.App keeps its default values, and the query still carries
    // each of its pairs.
    if (const auto& appInfo = FormatServices::Get().AppInfo) {
        facts.App = hooks::Call(appInfo);
    }
    facts.ScreenWidth = engine::Application::screenWidth();
    facts.ScreenHeight = engine::Application::screenHeight();
    facts.AppVersion = engine::Application::version();
    facts.Region = LanguageUtil::GetRegionCode();
    facts.NetStatus = NetworkUtils::GetNetworkStatus();
    facts.TestMode = MediationSwitches::TestMode();
    return facts;
}

std::string MediationParameter::ToGetParameters(const RequestFacts& facts) const {
    const std::pair<const char*, std::string> pairs[] = {
        {"app_id", _appId},
        {"with_ecpm", "1"},
        {"ad_app_pkg", facts.Package},
        {"ad_app_code", std::to_string(facts.App.AppVersionCode)},
        {"sdk_version_name", std::string(VersionName)},
        {"sdk_version_code", std::to_string(VersionCode)},
        {"first_open_time", std::to_string(facts.App.FirstInstallTime)},
        {"ad_app_uid", facts.App.DeviceId},
        {"ad_app_brand", facts.App.DeviceBrand},
        {"ad_app_model", facts.App.DeviceModel},
        {"ad_app_os", facts.App.DeviceVersionName},
        {"ad_app_os_i", std::to_string(facts.App.DeviceVersionCode)},
        {"phone_width", std::to_string(facts.ScreenWidth)},
        {"phone_height", std::to_string(facts.ScreenHeight)},
        {"ad_app_ver", facts.AppVersion},
        {"ad_app_cc", facts.Region},
        {"ad_app_lang", _appLanguage + "_" + facts.Region},
        {"ad_app_net_status", facts.NetStatus},
        {"lib_ad_id", facts.App.AdId},
        {"firebase_device_id", facts.App.FirebaseDeviceId},
        {"lib_firebase_id", facts.App.FirebaseId},
        {"test_mode", facts.TestMode ? "1" : "0"},
    };
    // Values are outside text (device names, ids): encoded so none can add or break a pair.
    std::string query;
    // Keys are plain literals and go in unescaped; a pair with an empty value still appears as
    // "key=", so the number of pairs stays fixed.
    for (const auto& [key, value] : pairs) {
        if (!query.empty()) {
            query += '&';
        }
        query += key;
        query += '=';
        query += engine::HttpClient::EscapeQueryValue(value);
    }
    return query;
}

// Splits the text at '&' and rebuilds it pair by pair: "app_id=7&lib_ad_id=abc" becomes
// "app_id=7&lib_ad_id=***".
std::string MediationParameter::HideIdentifiers(std::string_view address) {
    static constexpr std::array<std::string_view, 4> kHidden{"ad_app_uid", "lib_ad_id", "firebase_device_id",
                                                             "lib_firebase_id"};
    std::string out;
    std::size_t start = 0;
    // Without a '?' the text is taken as a bare query and scanned from its first character.
    std::size_t query = address.find('?');
    if (query != std::string_view::npos) {
        out = std::string(address.substr(0, query + 1));
        start = query + 1;
    }
    bool first = true;
    // The bound includes size() so that a trailing '&' is kept: "a=1&" ends with one empty pair,
    // after which start passes the end.
    while (start <= address.size()) {
        std::size_t end = address.find('&', start);
        if (end == std::string_view::npos) {
            end = address.size();
        }
        std::string_view pair = address.substr(start, end - start);
        std::string_view key = pair.substr(0, pair.find('='));
        if (!first) {
            out += '&';
        }
        first = false;
        bool hidden = false;
        for (std::string_view name : kHidden) {
            // The size test is true only when '=' follows the name, so a bare "lib_ad_id" stays as
            // it is while "lib_ad_id=" is masked even with no value.
            hidden = hidden || (key == name && pair.size() > key.size());
        }
        out += hidden ? std::string(key) + "=***" : std::string(pair);
        start = end + 1;
    }
    return out;
}

} // namespace OrvanMediation
