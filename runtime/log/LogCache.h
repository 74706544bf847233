#pragma once

#include "runtime/async/HandlerList.h"

#include <array>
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
    bool debugLog = false;      ///< true for engine lines, false for logger lines
    std::uint64_t sequence = 0; ///< set by the store: capture order, never reused, so copies know their line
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

/// How the console shows a level. Any value that is not one of the six levels throws
/// ArgumentOutOfRangeException naming "level".
struct LevelColor {
    float r, g, b, a;
};
class LogLevelExtension {
public:
    static std::string_view Mark(LogLevel level);
    static LevelColor Color(LogLevel level);
    /// The level's name as the enumeration writes it ("Verbose" .. "Assert").
    static std::string_view Name(LogLevel level);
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

    /// Captures one engine message; `type` is the engine's message kind (Error 0, Assert 1,
    /// Warning 2, Log 3, Exception 4). Throws ArgumentOutOfRangeException naming "type" otherwise.
    static void LogCallback(std::string_view message, std::string_view stackTrace, int type);

    /// Subscribes LogCallback to the engine's message stream; Stop removes it (nothing when none).
    static void Start();
    static void Stop();
    static bool Subscribed() noexcept;
    /// First call only: capture on and a single subscription.
    static void Initialized();

    /// Fills `listEntries` with the entries at a level in `logLevel` that pass the text filter: a
    /// blank filter passes all; in pattern mode a match on tag or message passes; otherwise (or
    /// when the pattern does not compile) a case-sensitive substring of tag or message passes.
    static void GetLogEntries(std::vector<LogEntry>& listEntries, std::int32_t logLevel, bool isRegex,
                              const std::optional<std::string>& searchFilter);

    static constexpr std::array<LogLevel, 6> AllLogLevels{LogLevel::Verbose, LogLevel::Debug, LogLevel::Info,
                                                          LogLevel::Warning, LogLevel::Error, LogLevel::Assert};
    /// The store keeps at most this many lines; the oldest go first, with their counts.
    static constexpr std::size_t kMaxEntries = 20'000;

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
    static void SetLogCache(bool enable) {
        LogCache::SetIsEnable(enable);
        LogCache::Stop();
        if (enable) {
            LogCache::Start();
        }
    }
};

} // namespace runtime::devtools
