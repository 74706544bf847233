/*
 * Fills the settings objects from the JSON asset. AnalysisSetting::Read runs the base read, passes
 * each nested record to its section's own Read, then builds the list of reporting windows. An
 * absent or null section keeps its defaults, while one of the wrong type throws, leaving whatever
 * was read before it in place.
 */
#include "analytics/framework/AnalysisSetting.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Kelvra {

namespace {

template <typename E>
void ReadEnum(const nlohmann::json& record, const char* key, E& field) {
    // Starts from the current value, so the default survives when ReadField leaves the number
    // untouched.
    int value = static_cast<int>(field);
    detail::ReadField(record, key, value);
    field = static_cast<E>(value);
}

// A missing key keeps the field, but a present one must be a whole number: 24 is stored, while
// 1.5, "24" and null throw.
void ReadInt64(const nlohmann::json& record, const char* key, std::int64_t& field) {
    auto it = record.find(key);
    if (it == record.end()) {
        return;
    }
    if (!it->is_number_integer()) {
        // 302 is the JSON library's own id for a value of the wrong type, so callers can catch
        // this like the library's errors.
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a whole number", &*it);
    }
    field = it->get<std::int64_t>();
}

void ReadFloat(const nlohmann::json& record, const char* key, float& field) {
    // Read as a double and then narrowed, so 1.1 ends up as the nearest float.
    double value = field;
    detail::ReadField(record, key, value);
    field = static_cast<float>(value);
}

/// The record under `key`, when the asset holds an object there.
const nlohmann::json* Record(const nlohmann::json& asset, const char* key) {
    auto it = asset.find(key);
    if (it == asset.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an object", &*it);
    }
    // Points into the asset, so it is valid only while the asset lives unchanged.
    return &*it;
}

} // namespace

bool IsNullOrWhiteSpace(std::string_view text) noexcept {
    // Finding no other character covers both cases: "" and " \t" give npos, hence true, while " a"
    // gives 1, hence false. Only these six ASCII characters count as blank.
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

void PrivacySetting::Read(const nlohmann::json& record) {
    ReadEnum(record, "PrivacyType", PrivacyType);
    ReadFloat(record, "PrivacyVersion", PrivacyVersion);
    detail::ReadField(record, "TermsOfServiceUrl", TermsOfServiceUrl);
    detail::ReadField(record, "PrivacyPolicyUrl", PrivacyPolicyUrl);
    detail::ReadField(record, "PrivacyWebPanel", PrivacyWebPanel);
}

void FacebookSetting::Read(const nlohmann::json& record) {
    ServiceSetting::Read(record);
    if (const auto* sdk = Record(record, "FacebookSettings")) {
        detail::ReadField(*sdk, "AppId", FacebookSettings.AppId);
        detail::ReadField(*sdk, "AppLabel", FacebookSettings.AppLabel);
    }
}

// AnalysisSetting::IsValid returns this result, so a blank token makes the whole asset invalid.
bool AdjustSetting::IsValid() const { return !IsNullOrWhiteSpace(AppToken); }

void AdjustSetting::Read(const nlohmann::json& record) {
    ServiceSetting::Read(record);
    detail::ReadField(record, "AppToken", AppToken);
    ReadEnum(record, "AdjustLogLevel", AdjustLogLevel);
    ReadEnum(record, "AdjustEnvironment", AdjustEnvironment);
}

void AnalysisSetting::Read(const nlohmann::json& asset) {
    ModuleSetting::Read(asset);
    if (const auto* record = Record(asset, "FirebaseSetting")) {
        FirebaseSetting.Read(*record);
    }
    if (const auto* record = Record(asset, "FacebookSetting")) {
        FacebookSetting.Read(*record);
    }
    if (const auto* record = Record(asset, "PrivacySetting")) {
        PrivacySetting.Read(*record);
    }
    if (const auto* record = Record(asset, "AdjustSetting")) {
        AdjustSetting.Read(*record);
    }
    auto list = asset.find("PeriodicReportConfiguration");
    if (list != asset.end() && !list->is_null()) {
        if (!list->is_array()) {
            throw nlohmann::json::type_error::create(302, "PeriodicReportConfiguration is not a list", &*list);
        }
        for (const auto& entry : *list) {
            if (!entry.is_object()) {
                throw nlohmann::json::type_error::create(302, "a reporting window is not an object", &entry);
            }
            // A fresh window per entry stops values carrying over from the previous one; an entry
            // with just a Key and a Duration of 24 opens at FirstOpenTime.
            ConfigKeyValue window;
            detail::ReadField(entry, "Key", window.Key);
            ReadEnum(entry, "TickType", window.TickType);
            ReadInt64(entry, "Duration", window.Duration);
            // Appends in asset order and keeps repeated keys; the list is not cleared first, so a
            // second Read on the same object adds to it.
            PeriodicReportConfiguration.push_back(std::move(window));
        }
    }
}

} // namespace Kelvra
