#pragma once

#include "runtime/async/HandlerList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::IO {

/// The process-wide hook on every line the logger writes (the log watcher listens to it). Raised on
/// the thread that logs, with the tag as the output formatted it.
class LogHandler {
public:
    using Event = HandlerList<std::int32_t, std::string_view, std::string_view>;
    static Event& LogMessageReceived() noexcept;
    /// Raises LogMessageReceived when it has handlers.
    static void Call(std::int32_t priority, std::string_view tag, std::string_view message);
};

/// The Android system log, through the native library "logger".
class LogCat {
public:
    /// The native entry "_android_println": priority, tag and message as NUL-terminated UTF-8.
    using AndroidPrintln = void(std::int32_t, const char*, const char*);
    static constexpr const char* LibraryName = "logger";
    static constexpr const char* EntryName = "_android_println";

    /// Writes to the Android log, then raises LogHandler. When the native write fails the line goes
    /// raw to the engine console and the hook is still raised.
    static void Println(std::int32_t priority, std::string_view tag, std::string_view message);
};

/// The developer console's log output.
class VirtualLogCat {
public:
    using Event = HandlerList<std::int32_t, std::string_view, std::string_view, const std::optional<std::string>&>;
    static Event& OnMessageReceivedThreaded() noexcept;
    /// Raises OnMessageReceivedThreaded, records the line in the overlay's log capture, then raises
    /// LogHandler; all on the calling thread.
    static void Log(std::int32_t priority, std::string_view tag, std::string_view message,
                    const std::optional<std::string>& stackTrace);
};

} // namespace runtime::IO
