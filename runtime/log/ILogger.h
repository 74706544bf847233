#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace runtime::IO {

/// The Android log priorities the in-house logger writes.
namespace Priority {
inline constexpr std::int32_t Verbose = 2;
inline constexpr std::int32_t Debug = 3;
inline constexpr std::int32_t Info = 4;
inline constexpr std::int32_t Warn = 5;
inline constexpr std::int32_t Error = 6;
inline constexpr std::int32_t Assert = 7;
} // namespace Priority

/// One argument of a composite log message ("{0}", "{1}", ...).
class LogArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string>;

    template <typename T>
    requires std::integral<T> &&(!std::same_as<T, bool>)&&(!std::same_as<T, char>)LogArg(T value) noexcept {
        if constexpr (std::is_signed_v<T>) {
            m_value = static_cast<std::int64_t>(value);
        } else {
            m_value = static_cast<std::uint64_t>(value);
        }
    }
    template <typename T>
    requires std::is_enum_v<T> LogArg(T value)
    noexcept : LogArg(static_cast<std::underlying_type_t<T>>(value)) {}
    LogArg(bool value) noexcept : m_value(value) {}
    LogArg(char value) : m_value(std::string(1, value)) {}
    LogArg(double value) noexcept : m_value(value) {}
    LogArg(float value) noexcept : m_value(static_cast<double>(value)) {}
    /// A null text formats as nothing.
    LogArg(const char* value) : m_value(std::string(value != nullptr ? value : "")) {}
    LogArg(std::string_view value) : m_value(std::string(value)) {}
    LogArg(const std::string& value) : m_value(value) {}
    LogArg(std::string&& value) noexcept : m_value(std::move(value)) {}

    const Value& Get() const noexcept { return m_value; }

private:
    Value m_value;
};

/// Replaces the numbered placeholders of `message` by `args`. No arguments leave the message as
/// written; a malformed message, or one that names a missing argument, comes back unformatted.
std::string FormatMessage(std::string_view message, std::span<const LogArg> args) noexcept;

/// The logger seen by callers. Every operation may be called from any thread and never throws.
class ILogger {
public:
    virtual ~ILogger() = default;

    template <typename... Args>
    void D(std::string_view tag, std::string_view message, const Args&... args) {
        Print(Priority::Debug, tag, message, args...);
    }
    template <typename... Args>
    void I(std::string_view tag, std::string_view message, const Args&... args) {
        Print(Priority::Info, tag, message, args...);
    }
    template <typename... Args>
    void W(std::string_view tag, std::string_view message, const Args&... args) {
        Print(Priority::Warn, tag, message, args...);
    }
    template <typename... Args>
    void E(std::string_view tag, std::string_view message, const Args&... args) {
        Print(Priority::Error, tag, message, args...);
    }

    /// Formats, filters and delivers one line at `priority`.
    virtual void Println(std::int32_t priority, std::string_view tag, std::string_view message,
                         std::span<const LogArg> args) noexcept = 0;

private:
    template <typename... Args>
    void Print(std::int32_t priority, std::string_view tag, std::string_view message, const Args&... args) {
        const std::array<LogArg, sizeof...(Args)> list{LogArg(args)...};
        Println(priority, tag, message, std::span<const LogArg>(list));
    }
};

} // namespace runtime::IO
