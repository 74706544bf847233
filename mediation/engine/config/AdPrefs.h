#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// The ad-monitor mode of test builds.
enum class AdMonitorMode : std::int32_t { None = 0, PrefabAd = 1, NormalAd = 2 };

/// The library's stored keys. Main thread.
class AdPrefs {
public:
    static constexpr std::string_view KeyLibADFotStatistical = "first_open";
    static constexpr std::string_view KeyFirstOpenTime = "first_open_time";
    static constexpr std::string_view KeyAdConfigStatisticalHasSend = "ad_config";
    static constexpr std::string_view KeyFirebaseId = "firebase_id";
    static constexpr std::string_view DEBUGGER_AD_MONITOR = "lib_m_debugger_ad_monitor";
    static constexpr std::string_view CS_LEVEL = "cs_level_";
    static constexpr std::string_view CS_PREFER_FLAG = "prefer_flag_";

    static bool IsFirstOpen();
    static void SetNotFirstOpen();
    static void SetFirstOpenTime(std::int64_t firstOpenTime);
    static void SetAdConfigStatisticalSend();
    static bool AdConfigStatisticalHasSend();
    static std::string GetFirebaseId();
    static void SetFirebaseId(std::string_view id);
    /// -1 for a group never decided.
    static std::int32_t GetCsLevel(std::string_view key);
    static void UpdateCsLevel(std::string_view key, std::int32_t adLevel);
    static std::string GetCsPreferFlagWithLevel(std::string_view key);
    static void UpdateCsPreferFlagWithLevel(std::string_view key, std::string_view flag);
    /// The stored mode in test mode; None outside it, without reading the store.
    static AdMonitorMode GetAdMonitorMode();
    /// Writes only in test mode.
    static void SetAdMonitorMode(AdMonitorMode monitorMode);
};

} // namespace OrvanMediation
