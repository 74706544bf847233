#pragma once

#include "runtime/HandlerList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The developer overlay's log capture, as much of it as the logger's console output needs. The
// overlay's panels build on it later.
namespace runtime::devtools {

/// A captured line's level, one bit each so the console can mask them.
enum class LogLevel : std::int32_t { Verbose = 1, Debug = 2, Info = 4, Warning = 8, Error = 16, Assert = 32 };

struct LogEntry {
    LogLevel level = LogLevel::Debug;
    std::string tag;      ///< empty for engine lines
    std::string datetime; ///< local time of capture, "HH:mm:ss.fff"
    std::string message;
    std::optional<std::string> stacktrace;
    bool debugLog = false; ///< true for engine lines, false for logger lines
};

/// An argument outside its range; names the argument, as callers and tests check it.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(std::string paramName, std::int64_t actualValue);
    const std::string& ParamName() const noexcept { return m_paramName; }
    std::int64_t ActualValue() const noexcept { return m_actualValue; }

private:
    std::string m_paramName;
    std::int64_t m_actualValue;
};

/// The process-wide store of captured lines. Lines may arrive from any thread; the store is locked.
class LogCache {
public:
    /// The capture switch (off at start); both capture paths do nothing while it is off.
    static bool IsEnable() noexcept;
    static void SetIsEnable(bool enable) noexcept;

    /// Captures one logger line at its Android priority (2 verbose .. 7 assert). Throws
    /// ArgumentOutOfRangeException naming "priority" for any other priority while capture is on.
    static void PushLog(std::int32_t priority, std::string_view tag, std::string_view message,
                        std::optional<std::string> stackTrace);
    /// Stores a finished entry and raises DataChanged.
    static void PushLog(LogEntry entry);

    static std::vector<LogEntry> LOGEntries();
    /// Entries per level; a level without entries has no key.
    static std::map<LogLevel, int> LogsCount();
    /// Empties entries and counts; raises no DataChanged.
    static void Clear();

    /// Raised after every captured entry, on the capturing thread.
    static HandlerList<>& DataChanged() noexcept;

    /// The level an Android priority maps to; throws ArgumentOutOfRangeException naming "priority".
    static LogLevel LevelOfPriority(std::int32_t priority);
    /// The local time now, from the engine's wall clock (the system clock when no engine runs).
    static std::string NowText();
    static std::string TimeText(std::int64_t utcMs, int offsetMinutes);
};

/// The overlay host's capture switch.
class DebugBox {
public:
    static void SetLogCache(bool enable) noexcept { LogCache::SetIsEnable(enable); }
};

} // namespace runtime::devtools
