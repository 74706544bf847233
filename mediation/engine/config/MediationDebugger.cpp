/*
 * Builds a JSON report of the library's debug state with its built-in, cached and monitor
 * configurations, and holds the switches for ad monitoring and for pausing single placements.
 * ReadMediationConfig parses the stored texts with ParseResponse and writes the records out again
 * through the ToJson overloads, so the report shows the fields the library understood, not the raw
 * text. RememberDefaultConfig has to run first, or the built-in part is null. The monitor mode is
 * cached in an atomic, the built-in text sits behind a mutex, and the placement states live in a
 * map without a lock.
 */
#include "mediation/engine/config/MediationDebugger.h"

#include "engine/core/Application.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Resources.h"
#include "mediation/engine/config/MediationConfigManager.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/core/MediationSwitches.h"
#include "mediation/engine/facade/SorvelMediation.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace OrvanMediation {

namespace {

using Json = nlohmann::ordered_json;

std::atomic<int> g_monitorMode{-1}; ///< -1 until read

std::mutex g_defaultLock;
std::optional<std::string> g_defaultText;

// A function-local static is built on first use, so the map is ready even for a call made during
// static initialisation. No lock guards it: its users have to stay on one thread.
std::map<std::string, MediationDebugger::PlacementRequestStateControl::State>& PauseMap() {
    static std::map<std::string, MediationDebugger::PlacementRequestStateControl::State> map;
    return map;
}

const engine::ResetOnce resetOnce{"OrvanMediation::MediationDebugger", [] { MediationDebugger::ResetForTests(); }};

// Gives nothing for a missing path, a directory or a file that does not open, but an empty text
// for an empty file. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Passing an error code keeps the check from throwing when the path cannot be examined.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Missing, empty and malformed texts all end as nothing, and the parse error is not kept, so the
// report shows null for each of them.
std::optional<Response> ParseNonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return ParseResponse(*text);
}

Json ToJson(const MediumExtras& extras) {
    return Json{{"ecpm", extras.ecpm},
                {"biddingLoadTime", extras.biddingLoadTime},
                {"biddingMonitorSuccess", extras.biddingMonitorSuccess},
                {"loadTime", extras.loadTime},
                {"monitorSuccess", extras.monitorSuccess},
                {"returnECpm", extras.returnECpm},
                {"showSuccess", extras.showSuccess}};
}

Json ToJson(const MediationController& controller) {
    // Starts as an array because a default Json is null: a controller without units then shows []
    // and not null.
    Json units = Json::array();
    for (const auto& unit : controller.ad) {
        // Index is left out, as it is a position set by the library and not a field of the answer.
        units.push_back(Json{{"platform_id", unit.platform_id},
                             {"placement_app_id", unit.placement_app_id},
                             {"placement_id", unit.placement_id},
                             {"extra_data", ToJson(unit.extra_data)}});
    }
    return Json{{"app_placement_id", controller.app_placement_id},
                {"concurrent", controller.concurrent},
                {"timeout", controller.timeout},
                {"ad", units},
                {"conf_id", controller.conf_id}};
}

Json ToJson(const AdsGlobalConfig& global) {
    Json values = Json::array();
    for (const auto& value : global.cs_id_value) {
        values.push_back(Json{{"id", value.id}, {"value", value.value}});
    }
    Json mapping = Json::array();
    for (const auto& entry : global.applovin_2_aps_mapping) {
        mapping.push_back(Json{{"unit_id", entry.unit_id}, {"aps_unit_id", entry.aps_unit_id}});
    }
    return Json{{"cs_id_value", values}, {"applovin_2_aps_mapping", mapping}, {"adx_switch", global.adx_switch}};
}

Json ToJson(const std::optional<Response>& response) {
    if (!response) {
        // Becomes a JSON null, which keeps the key in the report even when there is no
        // configuration.
        return nullptr;
    }
    Json json{{"status", response->status}, {"errno", response->errno_}};
    if (response->data) {
        Json controllers = Json::array();
        for (const auto& controller : response->data->controller) {
            controllers.push_back(ToJson(controller));
        }
        json["data"] = Json{{"app_id", response->data->app_id},
                            {"controller", controllers},
                            {"config_global", ToJson(response->data->config_global)},
                            {"ip_country", response->data->ip_country}};
    } else {
        // Written explicitly so that an answer without data can be told from one whose data holds
        // empty fields.
        json["data"] = nullptr;
    }
    return json;
}

} // namespace

AdMonitorMode AdMonitorHelper::MonitorMode() {
    int mode = g_monitorMode.load();
    // The preference is read on the first call only; later calls use the cached number.
    if (mode < 0) {
        mode = static_cast<int>(AdPrefs::GetAdMonitorMode());
        int expected = -1;
        // If another thread stored its mode first, the exchange fails and puts that value into
        // `expected`, so both threads return the same mode.
        if (!g_monitorMode.compare_exchange_strong(expected, mode)) {
            mode = expected;
        }
    }
    return static_cast<AdMonitorMode>(mode);
}

bool AdMonitorHelper::IsMonitorAdOn() {
    // Read before the test-mode check, so a call caches the mode even while test mode is off.
    // UsePrefabAd checks test mode first and then leaves the cache alone.
    const AdMonitorMode mode = MonitorMode();
    return MediationSwitches::TestMode() && (mode == AdMonitorMode::PrefabAd || mode == AdMonitorMode::NormalAd);
}

bool AdMonitorHelper::UsePrefabAd() {
    return MediationSwitches::TestMode() && MonitorMode() == AdMonitorMode::PrefabAd;
}

// -1 makes the next MonitorMode call read the preference again.
void AdMonitorHelper::ResetForTests() noexcept { g_monitorMode.store(-1); }

void MediationDebugger::ForceShowLog() { L::ForceShowLog(); }

// Writes the preference only. Once MonitorMode has cached a mode, that one stays in force until
// the cache is reset.
void MediationDebugger::ChangeAdMonitorMode(AdMonitorMode mode) { AdPrefs::SetAdMonitorMode(mode); }

void MediationDebugger::RememberDefaultConfig() {
    // Loaded before the lock is taken, so a reader of the remembered text does not wait for the
    // resource.
    auto text = engine::Resources::LoadText(BaseMediation::ControllerFileName);
    std::lock_guard lock(g_defaultLock);
    g_defaultText = std::move(text);
}

std::string MediationDebugger::ReadMediationConfig() {
    std::optional<std::string> defaultText;
    {
        // Only the copy is made under the lock; parsing and the file reads below run without it.
        std::lock_guard lock(g_defaultLock);
        defaultText = g_defaultText;
    }
    const std::filesystem::path monitorPath = BaseMediation::PhoneMonitorConfigFilePath();
    Json adConfig{{"default_", ToJson(ParseNonEmpty(defaultText))},
                  {"cached", ToJson(ParseNonEmpty(ReadFile(BaseMediation::CacheFilePath())))},
                  {"monitor", ToJson(GetPhoneMonitorConfig())},
                  {"monitor_file_path", monitorPath.string()}};
    const MediationDebuggerInfo info = DebuggerInfo();
    Json report{{"log_on", info.log_on},
                {"ads_app_id", info.ads_app_id},
                {"ad_monitor_mode", info.ad_monitor_mode},
                {"version_code", info.version_code},
                {"version_name", info.version_name},
                {"ad_config", adConfig}};
    return report.dump();
}

MediationDebuggerInfo MediationDebugger::DebuggerInfo() {
    // The values are matched by position, so their order has to follow the fields of
    // MediationDebuggerInfo. Asking for the mode here also caches it.
    return {L::ShowLog(), MediationConfigManager::AppId(), static_cast<std::int32_t>(AdMonitorHelper::MonitorMode()),
            SorvelMediation::VersionCode, SorvelMediation::VersionName};
}

std::optional<Response> MediationDebugger::GetPhoneMonitorConfig() {
    return ParseNonEmpty(ReadFile(BaseMediation::PhoneMonitorConfigFilePath()));
}

engine::Task<std::optional<std::string>> MediationDebugger::GetPhoneMonitorConfigAsync() {
    const std::string path = BaseMediation::PhoneMonitorConfigFilePath().string();
    std::error_code error;
    // Saves a trip to the pool when there is no file. ReadFile checks again on the worker, so a
    // file deleted in between, or a directory at this path, still gives nothing.
    if (!std::filesystem::exists(path, error)) {
        co_return std::nullopt;
    }
    // The work is a named object: a temporary inside the awaited expression does not survive the
    // suspension with this compiler.
    auto work = [path] { return ReadFile(path); };
    std::optional<std::string> text = co_await engine::RunOnPool(std::move(work));
    co_return text;
}

// Looks up with find, since operator[] would add an entry for every placement asked about. A
// placement that was never changed is neither paused nor in the resume-once state.
bool MediationDebugger::PlacementRequestStateControl::IsPauseState(const std::string& placementId) {
    auto found = PauseMap().find(placementId);
    return found != PauseMap().end() && found->second == State::Pause;
}

// Asking does not use up the state: it lasts until a Change call replaces it or the map is
// cleared.
bool MediationDebugger::PlacementRequestStateControl::IsResumeOnceState(const std::string& placementId) {
    auto found = PauseMap().find(placementId);
    return found != PauseMap().end() && found->second == State::ResumeOnce;
}

void MediationDebugger::PlacementRequestStateControl::ChangeToPauseState(const std::string& placementId) {
    PauseMap()[placementId] = State::Pause;
}

// With `forever` the stored state makes both queries above answer false, the same as for a
// placement without an entry.
void MediationDebugger::PlacementRequestStateControl::ChangeToResumeState(const std::string& placementId,
                                                                          bool forever) {
    PauseMap()[placementId] = forever ? State::ResumeForever : State::ResumeOnce;
}

void MediationDebugger::PlacementRequestStateControl::ResetForTests() { PauseMap().clear(); }

// Clears the placement states, the cached mode and the built-in text; the stored monitor
// preference is not touched, so the next MonitorMode call picks it up again.
void MediationDebugger::ResetForTests() {
    PlacementRequestStateControl::ResetForTests();
    AdMonitorHelper::ResetForTests();
    std::lock_guard lock(g_defaultLock);
    g_defaultText.reset();
}

} // namespace OrvanMediation
