/*
 * Captures log lines into one process-wide store and tells listeners about each. A logger line
 * passes the enable switch, gets its level and local time, and is then handed as a finished entry
 * to the second PushLog, which stores it under the mutex and raises the change event after
 * unlocking. Readers receive copies taken under the same mutex.
 */
#include "runtime/LogCache.h"

#include "engine/Engine.h"
#include "engine/Time.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace runtime::devtools {

namespace {

// Relaxed order suffices because the flag guards no other data; a line racing with a switch change
// may go either way.
std::atomic<bool> g_enabled{false};

struct Store {
    std::mutex mutex;
    std::vector<LogEntry> entries;
    std::map<LogLevel, int> counts;
    HandlerList<> dataChanged;
};

// Built on first use, which C++ makes thread-safe, so logging during static initialization also
// finds a constructed store.
Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::int64_t actualValue)
    : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName +
                        "')\nActual value was " + std::to_string(actualValue) + "."),
      m_paramName(std::move(paramName)), m_actualValue(actualValue) {}

bool LogCache::IsEnable() noexcept { return g_enabled.load(std::memory_order_relaxed); }
void LogCache::SetIsEnable(bool enable) noexcept { g_enabled.store(enable, std::memory_order_relaxed); }

// Priority p becomes bit p - 2: 4 gives 1 << 2 = 4, Info.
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
    // C++ remainders keep the dividend's sign, so a day is added before the second remainder. At
    // utcMs 0 with offset -60, local is -3600000, ofDay becomes 82800000 and the text is
    // 23:00:00.000.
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
    // Leaving first spares a disabled log the clock read and string copies, and leaves its
    // priority unchecked.
    if (!IsEnable()) {
        return;
    }
    LogEntry entry;
    entry.level = LevelOfPriority(priority);
    entry.tag = tag;
    entry.message = message;
    entry.datetime = NowText();
    // A line without a stack keeps none: capturing the caller's frames belongs to the overlay's console.
    entry.stacktrace = std::move(stackTrace);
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
        // The level is read before the entry is moved away; a level's first entry starts its count
        // from zero.
        ++store.counts[entry.level];
        store.entries.push_back(std::move(entry));
    }
    // Raised outside the lock, so a handler may read the store.
    store.dataChanged.Raise();
}

std::vector<LogEntry> LogCache::LOGEntries() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.entries;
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

// Handed out without the store's mutex, because the list synchronizes itself.
HandlerList<>& LogCache::DataChanged() noexcept { return TheStore().dataChanged; }

} // namespace runtime::devtools
