#pragma once

#include "mediation/engine/core/MediationTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvanMediation {

// The mediation configuration as the service sends it. Keys map to the fields of the same name;
// unknown keys are ignored, a missing (or null) key leaves the field empty. A key whose value has
// another JSON type fails the whole answer.

struct MediumExtras {
    float ecpm = 0; ///< the configured value
    float biddingLoadTime = 0;
    bool biddingMonitorSuccess = false;
    float loadTime = 0;
    bool monitorSuccess = false;
    float returnECpm = 0;
    bool showSuccess = false;

    std::string ToString() const;
    bool operator==(const MediumExtras&) const = default;
};

/// One network unit of a controller.
struct PlatformMedium {
    std::int32_t platform_id = 0;
    std::string placement_app_id;
    std::string placement_id;
    MediumExtras extra_data;
    std::int32_t Index = 0; ///< position in the controller's list; not part of the JSON

    Core::Platform Platform() const noexcept { return static_cast<Core::Platform>(platform_id); }
    const std::string& SdkAppID() const noexcept { return placement_app_id; }
    const std::string& SdkUnitId() const noexcept { return placement_id; }
    const MediumExtras& ExtraData() const noexcept { return extra_data; }
    void SetPlatform(std::int32_t platform) noexcept { platform_id = platform; }
    void SetPlacementId(std::string id) { placement_id = std::move(id); }
    void SetPlacementAppId(std::string id) { placement_app_id = std::move(id); }
    void SetExtraData(MediumExtras extras) { extra_data = extras; }

    /// other.ecpm compared with this ecpm (a not-a-number value is the smallest): ascending sorts put
    /// the higher value first.
    int CompareTo(const PlatformMedium& other) const noexcept;
    /// A copy as an AdX unit (50025) with Index 0; monitorSuccess false while the ad monitor is on.
    PlatformMedium Clone2Adx() const;
    std::string ToString() const;
    /// Value equality of the JSON fields (Index is not compared).
    bool operator==(const PlatformMedium& other) const noexcept;
};

struct MediationController {
    std::string app_placement_id;
    std::int32_t concurrent = 0;
    std::int32_t timeout = 0; ///< carried, unused
    std::vector<PlatformMedium> ad;
    std::string conf_id;

    const std::string& PlacementId() const noexcept { return app_placement_id; }
    const std::vector<PlatformMedium>& Mediums() const noexcept { return ad; }
    std::int32_t Concurrent() const noexcept { return concurrent; }
    const std::string& ConfId() const noexcept { return conf_id; }
    MediationController OverrideMediums(std::vector<PlatformMedium> mediums) const;
    std::string ToString() const;
};

struct CsIdValue {
    std::string id;
    std::string value;

    const std::string& Id() const noexcept { return id; }
    /// The text as a number; -1 when it does not parse.
    double Value() const noexcept;
};

struct ApsUnitIdForApplovin {
    std::string unit_id;
    std::string aps_unit_id;

    const std::string& PlacementId() const noexcept { return unit_id; }
    const std::string& ApsUnitId() const noexcept { return aps_unit_id; }
};

enum class AdxSwitch : std::int32_t { ON = 0, OFF = 1, NONE = 2 };

struct AdsGlobalConfig {
    std::vector<CsIdValue> cs_id_value;
    std::vector<ApsUnitIdForApplovin> applovin_2_aps_mapping;
    std::string adx_switch;

    const std::vector<CsIdValue>& CsIdValues() const noexcept { return cs_id_value; }
    const std::vector<ApsUnitIdForApplovin>& ApsUnitId() const noexcept { return applovin_2_aps_mapping; }
    /// Exactly "on" is ON, exactly "off" OFF, anything else NONE.
    OrvanMediation::AdxSwitch AdxSwitch() const noexcept;
    std::string ToString() const;
};

struct ResponseData {
    std::string app_id;
    std::vector<MediationController> controller;
    AdsGlobalConfig config_global;
    std::string ip_country;

    const std::string& AppId() const noexcept { return app_id; }
    const AdsGlobalConfig& GlobalConfig() const noexcept { return config_global; }
    const std::string& IpCountry() const noexcept { return ip_country; }
};

struct Response {
    std::string status;      ///< "ok" on success
    std::int32_t errno_ = 0; ///< the key "errno"
    std::optional<ResponseData> data;
};

/// Maps a service answer to its records; nothing when it is not JSON or a field has the wrong type
/// (`error`, when given, says why).
std::optional<Response> ParseResponse(std::string_view body, std::string* error = nullptr);

namespace Extensions {
/// Gives every unit its position, from 0.
void InjectIndex(std::vector<PlatformMedium>& items) noexcept;
} // namespace Extensions

} // namespace OrvanMediation
