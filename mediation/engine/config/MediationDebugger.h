#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/config/AdPrefs.h"
#include "mediation/engine/config/MediationConfig.h"

#include <cstdint>
#include <optional>
#include <string>

namespace OrvanMediation {

/// The ad-monitor mode of this process: read once, at first use, from the stored preference (None
/// outside test mode); a mode chosen later takes effect at the next start. Main thread for the first
/// read, any thread after.
class AdMonitorHelper {
public:
    static AdMonitorMode MonitorMode();
    /// Test mode and the mode is PrefabAd or NormalAd.
    static bool IsMonitorAdOn();
    /// Test mode and the mode is PrefabAd: ads are the simulated ones.
    static bool UsePrefabAd();
    static AdMonitorMode GetAdMonitorMode() { return MonitorMode(); }
    /// Reads the stored mode again at the next use (tests: a new process).
    static void ResetForTests() noexcept;
};

/// The configuration report's plain fields, in the report's order (its "ad_config" follows them).
struct MediationDebuggerInfo {
    bool log_on = false;
    std::string ads_app_id;
    std::int32_t ad_monitor_mode = 0;
    std::int32_t version_code = 0;
    std::string version_name;
};

/// The testers' tools behind the debug commands. Main thread unless said otherwise.
class MediationDebugger {
public:
    /// The library log stays on for the rest of the process. Any thread.
    static void ForceShowLog();
    /// Stores the mode (only in test mode); it takes effect at the next start.
    static void ChangeAdMonitorMode(AdMonitorMode mode);
    /// The configuration report as JSON: log_on, ads_app_id, ad_monitor_mode, version_code,
    /// version_name, ad_config {default_, cached, monitor, monitor_file_path}. Any thread: it reads
    /// files and the built-in configuration remembered at the channel's start.
    static std::string ReadMediationConfig();
    /// The report's plain fields as they stand now. Any thread.
    static MediationDebuggerInfo DebuggerInfo();
    /// The monitor file "_monitor_config_m.json" parsed as a service answer, or nothing. Any thread.
    static std::optional<Response> GetPhoneMonitorConfig();
    /// The monitor file's text read on a worker, or nothing when there is no file.
    static engine::Task<std::optional<std::string>> GetPhoneMonitorConfigAsync();
    /// Remembers the built-in configuration's text for reports made off the main thread.
    static void RememberDefaultConfig();

    /// Which placements' loads wait, as testers set them. Main thread.
    class PlacementRequestStateControl {
    public:
        enum class State : std::int32_t { Pause = 0, ResumeOnce = 1, ResumeForever = 2 };
        static bool IsPauseState(const std::string& placementId);
        static bool IsResumeState(const std::string& placementId) { return !IsPauseState(placementId); }
        static bool IsResumeOnceState(const std::string& placementId);
        static void ChangeToPauseState(const std::string& placementId);
        static void ChangeToResumeState(const std::string& placementId, bool forever);
        static void ResetForTests();
    };

    static void ResetForTests();
};

/// A service answer written back as JSON, fields in the answer's order.
std::string ResponseToJson(const Response& response);

} // namespace OrvanMediation
