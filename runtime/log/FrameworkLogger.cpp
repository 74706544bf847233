/*
 * Filters framework log lines by level and routes each to one of three replaceable outputs, which
 * start out as the engine console's. Logger::Log does the filtering and routing, and ToString
 * supplies the level text that leads information lines.
 */
#include "runtime/log/FrameworkLogger.h"

#include "engine/core/Console.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace Kelvra {

std::string ToString(LogLevel level) {
    static constexpr std::array<std::pair<LogLevel, const char*>, 5> names{{
        {LogLevel::Debug, "Debug"},
        {LogLevel::Info, "Info"},
        {LogLevel::Warn, "Warn"},
        {LogLevel::Error, "Error"},
        {LogLevel::Fatal, "Fatal"},
    }};
    if (level == LogLevel::None) {
        return "None";
    }
    // All has every bit set, so without this case the unnamed bits would make it print as "-1".
    if (level == LogLevel::All) {
        return "All";
    }
    std::string text;
    // Tracks the bits not yet named: 9 gives "Debug, Error" and leaves 0, while 33 leaves 32 and
    // so prints "33".
    auto rest = static_cast<std::int32_t>(level);
    for (auto [flag, name] : names) {
        if (HasAny(level, flag)) {
            text += text.empty() ? "" : ", ";
            text += name;
            rest &= ~static_cast<std::int32_t>(flag);
        }
    }
    // Bits without a name print the whole value as a number, as flag enumerations do.
    return rest == 0 ? text : std::to_string(static_cast<std::int32_t>(level));
}

namespace Log {

Logger::Logger(Kelvra::LogLevel level)
    : LogAction([](std::string_view text) { engine::Console::Log(text); }),
      LogWarningAction([](std::string_view text) { engine::Console::LogWarning(text); }),
      LogErrorAction([](std::string_view text) { engine::Console::LogError(text); }), m_level(level) {}

void Logger::Log(std::string_view message, Kelvra::LogLevel level) {
    // A line of level None shares no bit with any logger level, so it is never written.
    if (!HasAny(m_level, level)) {
        return;
    }
    // The first match wins, so a combined level reaches one output only: Warn with Error goes to
    // the error output, Info with Warn to the warning output.
    if (HasAny(level, Kelvra::LogLevel::Error)) {
        if (LogErrorAction) {
            LogErrorAction(message);
        }
    } else if (HasAny(level, Kelvra::LogLevel::Warn)) {
        if (LogWarningAction) {
            LogWarningAction(message);
        }
    } else if (LogAction) {
        LogAction(fmt::format("[{0}]{1}", ToString(level), message));
    }
}

} // namespace Log
} // namespace Kelvra
