#pragma once

#include "engine/formats/Regex.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Copies chosen log lines into text files in the data folder while the device's log capture is on.
namespace devtools {

struct LogMessage {
    std::optional<std::string> Key; ///< file name in the data folder; none: the main capture file
    std::string Message;
};

class LoggerWatcher {
public:
    /// Arms the watcher once: patterns from `filterText` (the "LoggerFilter" resource's text, none
    /// when missing), the data folder, and the capture state; starts when capture is on. False when
    /// the filter is not valid (the watcher then stays unarmed).
    static bool Initialize(std::optional<std::string> filterText, bool captureOn);
    /// The load hook's arming: the "LoggerFilter" resource and the device's capture state, which
    /// the watcher then follows.
    static void Initialize();
    static void StartWatch();
    static void StopWatch();
    /// Rebuilds the pattern lists; false on invalid JSON, an invalid pattern or a text over 64 KiB.
    static bool LoadRegex(const std::optional<std::string>& filterText);
    static void ShowLogStatus();
    static bool IsDebugPackage(std::string_view packageId);
    static void OnStateChanged(bool collected);

    static void LoggerConsoleMessage(std::int32_t priority, std::string_view tag, std::string_view message);
    static void LogConsoleMessage(std::string_view condition, std::string_view stackTrace, int type);

    static bool Started() noexcept;
    static bool Armed() noexcept;
    /// "<package id>_<version>.txt" and "<package id>_<version>_<fileName>.txt".
    static std::string MainFileName();
    static std::string LibraryFileName(std::string_view fileName);
    /// Whether a watcher's file name may name a file: not empty, no separator, "..", NUL or control character.
    static bool IsSafeFileName(std::string_view fileName);
    /// The line's time stamp, "yyyy-MM-dd HH:mm:ss.fff" in local time.
    static std::string LineTime(std::int64_t utcMs, int offsetMinutes);

    static constexpr std::size_t kMaxFilterBytes = 64 * 1024;
    /// Stops capture, waits for the writer and forgets patterns and arming (tests, exit).
    static void Reset();
};

} // namespace devtools
