#pragma once

#include <fmt/format.h>

#include <array>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {
class Object;
}

namespace Quenmark {

namespace detail {

/// Renders a message value as the log line's text.
template <typename T>
std::string LogText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", value);
    } else {
        std::ostringstream text;
        text << value;
        return text.str();
    }
}

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view text);
/// "{0}"-style pattern with arguments; a pattern that does not fit its arguments is written as is.
std::string FormatPattern(std::string_view pattern, fmt::format_args args);

/// Arguments are rendered as their log text first, as the game's patterns expect ("{0}").
template <typename... Args>
void WriteFormatted(Level level, std::string_view pattern, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{LogText(args)...};
    std::apply([&](const auto&... t) { Write(level, FormatPattern(pattern, fmt::make_format_args(t...))); }, texts);
}

template <typename T>
concept NotContext = !std::is_convertible_v<const T&, const engine::Object*>;

} // namespace detail

/// The game's developer log: writes to the engine console in a debug or test package only
/// (the package identifier decides, once, at first use) or in a debug build (configured with
/// BUBBLE_DEBUG_BUILD), and nothing otherwise.
/// Callers put a bracketed feature tag before their text: "[Session]:Current Level is ".
class Log {
public:
    static bool DEBUG();
    /// Reads the debug-package test again (tests change the identifier).
    static void Reinitialize();

    template <typename T>
    static void I(const T& message) {
        if (DEBUG()) {
            detail::Write(detail::Level::Info, detail::LogText(message));
        }
    }
    /// A line tied to a scene object; the console shows the message alone.
    template <typename T>
    static void I(const T& message, const engine::Object* /*context*/) {
        I(message);
    }
    /// The line tag + "::" + message.
    static void I(std::string_view tag, std::string_view message);
    template <typename... Args>
    requires(sizeof...(Args) > 0 && (detail::NotContext<Args> && ...) &&
             !(sizeof...(Args) == 1 && (std::is_convertible_v<const Args&, std::string_view> &&
                                        ...))) static void I(std::string_view pattern, const Args&... args) {
        if (DEBUG()) {
            detail::WriteFormatted(detail::Level::Info, pattern, args...);
        }
    }
    /// "[" + unscaled seconds + "][" + application version + "<" + part + ">]" + message.
    static void I_WithVersion(std::string_view part, std::string_view message);

    template <typename T>
    static void W(const T& message) {
        if (DEBUG()) {
            detail::Write(detail::Level::Warning, detail::LogText(message));
        }
    }
    template <typename T>
    static void W(const T& message, const engine::Object* /*context*/) {
        W(message);
    }
    template <typename... Args>
    requires(sizeof...(Args) > 0 && (detail::NotContext<Args> && ...)) static void W(std::string_view pattern,
                                                                                     const Args&... args) {
        if (DEBUG()) {
            detail::WriteFormatted(detail::Level::Warning, pattern, args...);
        }
    }

    template <typename T>
    static void E(const T& message) {
        if (DEBUG()) {
            detail::Write(detail::Level::Error, detail::LogText(message));
        }
    }
    template <typename T>
    static void E(const T& message, const engine::Object* /*context*/) {
        E(message);
    }
    template <typename... Args>
    requires(sizeof...(Args) > 0 && (detail::NotContext<Args> && ...)) static void E(std::string_view pattern,
                                                                                     const Args&... args) {
        if (DEBUG()) {
            detail::WriteFormatted(detail::Level::Error, pattern, args...);
        }
    }
};

} // namespace Quenmark
