/*
 * Keeps captured log lines in one process-wide, bounded store and answers the console's queries on
 * them. Logger lines and engine messages are each turned into a LogEntry and meet in
 * PushLog(LogEntry), which counts, numbers and stores them under one mutex and then raises
 * dataChanged. A second mutex guards the engine subscription and the initialized flag. The capture
 * switch is an atomic outside both locks.
 */
#include "runtime/log/LogCache.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/formats/Regex.h"
#include "runtime/log/LoggerObjects.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <deque>
#include <mutex>

namespace runtime::devtools {

namespace {

// Relaxed order is enough because the flag guards no other data. A line already past its check may
// still be stored just after capture is switched off.
std::atomic<bool> g_enabled{false};

struct Store {
    std::mutex mutex;
    std::deque<LogEntry> entries;
    std::mutex subscriptionMutex;
    int subscription = 0;
    bool initialized = false;
    // Changed together with `entries` under `mutex`, so the counts add up to the number of stored
    // lines.
    std::map<LogLevel, int> counts;
    std::uint64_t sequence = 0; ///< the last line's; not reset by a clear, so no two lines share one
    HandlerList<> dataChanged;
};

void ResetStore();

Store& TheStore() {
    static Store store;
    static const engine::ResetOnce reset{"runtime::devtools::LogCache", [] { ResetStore(); }};
    return store;
}

// Capture goes off first, so new lines stop at the check before the store is emptied. Stop takes
// subscriptionMutex itself, so the lock here comes only after it returns. Clearing `initialized`
// lets Initialized() do its work again; the dataChanged handlers stay.
void ResetStore() {
    LogCache::SetIsEnable(false);
    LogCache::Stop();
    LogCache::Clear();
    std::lock_guard lock(TheStore().subscriptionMutex);
    TheStore().initialized = false;
}

} // namespace

// The base class is built before the members, so the message reads paramName before it is moved
// away.
ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::int64_t actualValue)
    : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName +
                        "')\nActual value was " + std::to_string(actualValue) + "."),
      m_paramName(std::move(paramName)), m_actualValue(actualValue) {}

bool LogCache::IsEnable() noexcept { return g_enabled.load(std::memory_order_relaxed); }
void LogCache::SetIsEnable(bool enable) noexcept { g_enabled.store(enable, std::memory_order_relaxed); }

LogLevel LogCache::LevelOfPriority(std::int32_t priority) {
    switch (priority) {
    case 2: return LogLevel::Verbose;
    case 3: return LogLevel::Debug;
    case 4: return LogLevel::Info;
    case 5: return LogLevel::Warning;
    case 6: return LogLevel::Error;
    case 7: return LogLevel::Assert;
    default: throw ArgumentOutOfRangeException("priority", priority);
    }
}

std::string LogCache::TimeText(std::int64_t utcMs, int offsetMinutes) {
    constexpr std::int64_t dayMs = 24LL * 60 * 60 * 1000;
    std::int64_t local = utcMs + static_cast<std::int64_t>(offsetMinutes) * 60 * 1000;
    // Adding a day before the second remainder keeps times before 1970 in range: 0 ms UTC at
    // offset -60 is -3600000 local, becomes 82800000 and prints as 23:00:00.000.
    std::int64_t ofDay = ((local % dayMs) + dayMs) % dayMs;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(ofDay / 3600000),
                  static_cast<int>(ofDay / 60000 % 60), static_cast<int>(ofDay / 1000 % 60),
                  static_cast<int>(ofDay % 1000));
    return text;
}

std::string LogCache::NowText() {
    if (engine::Engine::HasCurrent()) {
        auto& wall = engine::Engine::Current().Wall();
        return TimeText(wall.UtcNowMs(), wall.LocalOffsetMinutes());
    }
    engine::SystemWallClock wall;
    return TimeText(wall.UtcNowMs(), wall.LocalOffsetMinutes());
}

void LogCache::PushLog(std::int32_t priority, std::string_view tag, std::string_view message,
                       std::optional<std::string> stackTrace) {
    // Checked before any work, so an idle capture costs no stack walk, and an unknown priority
    // throws only while capture is on.
    if (!IsEnable()) {
        return;
    }
    LogEntry entry;
    entry.level = LevelOfPriority(priority);
    entry.tag = tag;
    entry.message = message;
    entry.datetime = NowText();
    // A line without a stack takes the caller's, without the logger's own frames.
    entry.stacktrace = stackTrace ? std::move(stackTrace) : runtime::IO::LoggerObjects::CaptureStackTrace();
    entry.debugLog = false;
    PushLog(std::move(entry));
}

void LogCache::PushLog(LogEntry entry) {
    if (!IsEnable()) {
        return;
    }
    Store& store = TheStore();
    {
        std::lock_guard lock(store.mutex);
        ++store.counts[entry.level];
        // Numbered under the same lock as the push, so the entries stand in rising sequence order;
        // the first line gets 1.
        entry.sequence = ++store.sequence;
        store.entries.push_back(std::move(entry));
        // With 20000 lines held, a push makes 20001 and one pass drops the oldest. Its level's
        // count goes down with it, and a count that reaches 0 loses its key.
        while (store.entries.size() > kMaxEntries) {
            auto dropped = store.counts.find(store.entries.front().level);
            if (dropped != store.counts.end() && --dropped->second <= 0) {
                store.counts.erase(dropped);
            }
            store.entries.pop_front();
        }
    }
    // Raised outside the lock, so a handler may read the store.
    store.dataChanged.Raise();
}

// Returns copies made under the lock, so the caller can walk them while other threads go on
// logging.
std::vector<LogEntry> LogCache::LOGEntries() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return {store.entries.begin(), store.entries.end()};
}

std::map<LogLevel, int> LogCache::LogsCount() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.counts;
}

void LogCache::Clear() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.entries.clear();
    store.counts.clear();
}

void LogCache::LogCallback(std::string_view message, std::string_view stackTrace, int type) {
    if (!IsEnable()) {
        return;
    }
    LogEntry entry;
    // Kinds 0 and 4 share the Error level and a plain log, kind 3, becomes Debug, so this path
    // yields no Verbose or Info lines. An unknown kind throws before anything is stored.
    switch (type) {
    case 0: entry.level = LogLevel::Error; break;
    case 1: entry.level = LogLevel::Assert; break;
    case 2: entry.level = LogLevel::Warning; break;
    case 3: entry.level = LogLevel::Debug; break;
    case 4: entry.level = LogLevel::Error; break;
    default: throw ArgumentOutOfRangeException("type", type);
    }
    entry.datetime = NowText();
    entry.message = message;
    entry.stacktrace = std::string(stackTrace);
    entry.debugLog = true;
    PushLog(std::move(entry));
}

void LogCache::Start() {
    Store& store = TheStore();
    // Held over both the check and the subscription, so two threads starting at once leave one
    // handler. The returned id is kept for Stop, with 0 meaning not subscribed.
    std::lock_guard lock(store.subscriptionMutex);
    if (store.subscription != 0) {
        return;
    }
    store.subscription =
        engine::Console::AddMessageHandler([](std::string_view text, std::string_view stack, engine::MessageKind kind) {
            LogCallback(text, stack, static_cast<int>(kind));
        });
}

void LogCache::Stop() {
    Store& store = TheStore();
    std::lock_guard lock(store.subscriptionMutex);
    if (store.subscription != 0) {
        engine::Console::RemoveMessageHandler(store.subscription);
        store.subscription = 0;
    }
}

bool LogCache::Subscribed() noexcept {
    Store& store = TheStore();
    std::lock_guard lock(store.subscriptionMutex);
    return store.subscription != 0;
}

void LogCache::Initialized() {
    Store& store = TheStore();
    {
        std::lock_guard lock(store.subscriptionMutex);
        if (store.initialized) {
            return;
        }
        store.initialized = true;
    }
    // Runs after the lock is released, because Stop and Start take subscriptionMutex themselves
    // and a second lock on the same thread would deadlock. Stop drops a subscription made by an
    // earlier Start, so one remains.
    SetIsEnable(true);
    Stop();
    Start();
}

void LogCache::GetLogEntries(std::vector<LogEntry>& listEntries, std::int32_t logLevel, bool isRegex,
                             const std::optional<std::string>& searchFilter) {
    listEntries.clear();
    // A missing, empty or whitespace-only filter counts as blank. Past this point the filter is
    // dereferenced only when it is not blank, and so has a value.
    bool blank = !searchFilter || std::all_of(searchFilter->begin(), searchFilter->end(),
                                              [](unsigned char c) { return std::isspace(c) != 0; });
    // Compiled once and before the store is locked, so compiling does not hold up threads that
    // log.
    std::optional<engine::Regex> pattern;
    if (!blank && isRegex) {
        pattern = engine::Regex::Compile(*searchFilter); // a bad pattern falls back to the substring test
    }
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    for (const LogEntry& entry : store.entries) {
        // The mask combines level bits: 24 is Warning (8) plus Error (16), so an Info line gives 4
        // & 24 = 0 and is skipped. A mask of 0 lists nothing.
        if ((static_cast<std::int32_t>(entry.level) & logLevel) == 0) {
            continue;
        }
        bool pass = blank;
        if (!pass && pattern) {
            pass = pattern->IsMatch(entry.tag) || pattern->IsMatch(entry.message);
        }
        // Also reached when a compiled pattern found nothing: the pattern "a[0]" does not match
        // the text "a[0]", but the substring test does.
        if (!pass) {
            pass = (!entry.tag.empty() && entry.tag.find(*searchFilter) != std::string::npos) ||
                   entry.message.find(*searchFilter) != std::string::npos;
        }
        if (pass) {
            listEntries.push_back(entry);
        }
    }
}

// The switch has no default, so a value outside the six levels, such as a mask of two bits, leaves
// it and reaches the throw.
std::string_view LogLevelExtension::Mark(LogLevel level) {
    switch (level) {
    case LogLevel::Verbose: return "【叮嘱】";
    case LogLevel::Debug: return "【调试】";
    case LogLevel::Info: return "【信息】";
    case LogLevel::Warning: return "【警告】";
    case LogLevel::Error: return "【错误】";
    case LogLevel::Assert: return "【断言】";
    }
    throw ArgumentOutOfRangeException("level", static_cast<std::int32_t>(level));
}

LevelColor LogLevelExtension::Color(LogLevel level) {
    switch (level) {
    case LogLevel::Verbose: return {0.5f, 0.5f, 0.5f, 1};
    case LogLevel::Debug: return {1, 1, 1, 1};
    case LogLevel::Info: return {0, 1, 0, 1};
    // Components run from 0 to 1; these are 255, 235 and 4 out of 255.
    case LogLevel::Warning: return {1, 0.92156863f, 0.015686275f, 1};
    case LogLevel::Error: return {1, 0, 0, 1};
    case LogLevel::Assert: return {1, 0, 1, 1};
    }
    throw ArgumentOutOfRangeException("level", static_cast<std::int32_t>(level));
}

std::string_view LogLevelExtension::Name(LogLevel level) {
    switch (level) {
    case LogLevel::Verbose: return "Verbose";
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    }
    throw ArgumentOutOfRangeException("level", static_cast<std::int32_t>(level));
}

HandlerList<>& LogCache::DataChanged() noexcept { return TheStore().dataChanged; }

} // namespace runtime::devtools
