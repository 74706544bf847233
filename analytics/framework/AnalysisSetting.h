#pragma once

#include "runtime/core/SerializeSetting.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kelvra {

/// The reference moment that opens a reporting window.
enum class TickType : std::int32_t { FirstOpenTime = 0, FirstInstallTime = 1, LastUpdateTime = 2, FirstSendTime = 3 };

/// One reporting window: the event `Key` is delivered for `Duration` hours after its reference moment.
struct ConfigKeyValue {
    std::string Key;
    Kelvra::TickType TickType = TickType::FirstOpenTime;
    std::int64_t Duration = 0; ///< hours
};

enum class PrivacyType : std::int32_t { DefaultAgree = 0, AgreeOrRefused = 1 };

/// The privacy pages and the version of the terms in force.
struct PrivacySetting {
    Kelvra::PrivacyType PrivacyType = PrivacyType::DefaultAgree;
    float PrivacyVersion = 1.0f;
    std::string TermsOfServiceUrl = "https://bubble-shooter.example/terms-of-service.html";
    std::string PrivacyPolicyUrl = "https://bubble-shooter.example/privacy-policy.html";
    /// The name of the panel template; the analytics library builds "PrivacyWebPanel" itself.
    std::string PrivacyWebPanel = "PrivacyWebPanel";

    void Read(const nlohmann::json& record);
};

namespace Analysis::Setting {
/// The analytics and crash-reporter service.
class FirebaseSetting final : public ServiceSetting {};
} // namespace Analysis::Setting

/// The social-network SDK's own settings (public identifiers only).
struct FacebookSettings {
    std::string AppId;
    std::string AppLabel;
};

class FacebookSetting final : public ServiceSetting {
public:
    Kelvra::FacebookSettings FacebookSettings;
    void Read(const nlohmann::json& record) override;
};

enum class AdjustLogLevel : std::int32_t {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};
enum class AdjustEnvironment : std::int32_t { Sandbox = 0, Production = 1 };

class AdjustSetting final : public ServiceSetting {
public:
    std::string AppToken;
    Kelvra::AdjustLogLevel AdjustLogLevel = AdjustLogLevel::Verbose;
    Kelvra::AdjustEnvironment AdjustEnvironment = AdjustEnvironment::Sandbox;

    /// False for an empty or blank app token.
    bool IsValid() const override;
    void Read(const nlohmann::json& record) override;
};

/// The analytics module's settings asset ("Settings/AnalysisSetting").
class AnalysisSetting final : public ModuleSetting {
public:
    Analysis::Setting::FirebaseSetting FirebaseSetting;
    Kelvra::FacebookSetting FacebookSetting;
    Kelvra::PrivacySetting PrivacySetting;
    Kelvra::AdjustSetting AdjustSetting;
    std::vector<ConfigKeyValue> PeriodicReportConfiguration;

    bool IsValid() const override { return AdjustSetting.IsValid(); }
    void Read(const nlohmann::json& asset) override;
};

/// Whether the text is empty or only white space.
bool IsNullOrWhiteSpace(std::string_view text) noexcept;

} // namespace Kelvra
