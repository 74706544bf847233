/*
 * Reads and writes the library's stored values under fixed keys, each getter supplying the value
 * that stands for "never stored". Most go through PrefsManager; the ad-monitor mode goes through
 * MediationPrefs and is tied to test mode.
 */
#include "mediation/engine/config/AdPrefs.h"

#include "mediation/engine/config/MediationPrefs.h"
#include "mediation/engine/core/MediationSwitches.h"

namespace OrvanMediation {

// The flag is stored inverted to the setter's name: a missing key reads as true, and
// SetNotFirstOpen writes false.
bool AdPrefs::IsFirstOpen() { return PrefsManager::GetBool(KeyLibADFotStatistical, true); }

void AdPrefs::SetNotFirstOpen() { PrefsManager::SetBool(KeyLibADFotStatistical, false); }

void AdPrefs::SetFirstOpenTime(std::int64_t firstOpenTime) { PrefsManager::SetLong(KeyFirstOpenTime, firstOpenTime); }

void AdPrefs::SetAdConfigStatisticalSend() { PrefsManager::SetBool(KeyAdConfigStatisticalHasSend, true); }

bool AdPrefs::AdConfigStatisticalHasSend() { return PrefsManager::GetBool(KeyAdConfigStatisticalHasSend, false); }

std::string AdPrefs::GetFirebaseId() { return PrefsManager::GetString(KeyFirebaseId, ""); }

void AdPrefs::SetFirebaseId(std::string_view id) { PrefsManager::SetString(KeyFirebaseId, id); }

std::int32_t AdPrefs::GetCsLevel(std::string_view key) {
    // The group's key is appended to the prefix, so "x" is stored under "cs_level_x".
    // UpdateCsLevel must build the same name.
    return PrefsManager::GetInt(std::string(CS_LEVEL) + std::string(key), -1);
}

void AdPrefs::UpdateCsLevel(std::string_view key, std::int32_t adLevel) {
    PrefsManager::SetInt(std::string(CS_LEVEL) + std::string(key), adLevel);
}

std::string AdPrefs::GetCsPreferFlagWithLevel(std::string_view key) {
    // An empty string means no flag is stored, so storing an empty flag looks the same to the
    // caller.
    return PrefsManager::GetString(std::string(CS_PREFER_FLAG) + std::string(key), "");
}

void AdPrefs::UpdateCsPreferFlagWithLevel(std::string_view key, std::string_view flag) {
    PrefsManager::SetString(std::string(CS_PREFER_FLAG) + std::string(key), flag);
}

AdMonitorMode AdPrefs::GetAdMonitorMode() {
    if (!MediationSwitches::TestMode()) {
        return AdMonitorMode::None;
    }
    // The default 0 is AdMonitorMode::None, so test mode alone turns no monitor on.
    return static_cast<AdMonitorMode>(MediationPrefs::GetInt(DEBUGGER_AD_MONITOR, 0));
}

void AdPrefs::SetAdMonitorMode(AdMonitorMode monitorMode) {
    // Outside test mode the call is dropped silently, and a mode stored earlier is left as it was.
    if (MediationSwitches::TestMode()) {
        MediationPrefs::SetInt(DEBUGGER_AD_MONITOR, static_cast<std::int32_t>(monitorMode));
    }
}

} // namespace OrvanMediation
