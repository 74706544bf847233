#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Kelvra {

/// Which framework log lines are written: a logger with level L writes a line of level X when L & X != 0.
enum class LogLevel : std::int32_t {
    None = 0,
    Debug = 1,
    Info = 2,
    Warn = 4,
    Error = 8,
    Fatal = 16,
    All = -1,
};

/// Every bit but Debug: the level settings assets start with.
inline constexpr LogLevel DefaultSettingLogLevel = static_cast<LogLevel>(-2);

constexpr LogLevel operator&(LogLevel a, LogLevel b) noexcept {
    return static_cast<LogLevel>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr LogLevel operator|(LogLevel a, LogLevel b) noexcept {
    return static_cast<LogLevel>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasAny(LogLevel a, LogLevel b) noexcept { return (a & b) != LogLevel::None; }

/// "Debug", "Info", ...; a combination lists its flags joined by ", ", as flag names print.
std::string ToString(LogLevel level);

namespace Log {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual Kelvra::LogLevel LogLevel() const = 0;
    virtual void Log(std::string_view message, Kelvra::LogLevel level) = 0;
    /// Whether a line of `level` reaches an output, so a caller can skip making one that would not.
    virtual bool Writes(Kelvra::LogLevel level) const { return HasAny(LogLevel(), level); }
};

/// Writes framework lines to the engine console: errors to its error output, warnings to its warning
/// output, everything else to its information output led by "[Level]".
class Logger final : public ILogger {
public:
    using Output = std::function<void(std::string_view)>;

    explicit Logger(Kelvra::LogLevel level = Kelvra::LogLevel::All);

    Kelvra::LogLevel LogLevel() const override { return m_level; }
    void SetLogLevel(Kelvra::LogLevel level) noexcept { m_level = level; }
    void Log(std::string_view message, Kelvra::LogLevel level) override;

    /// The console's outputs, set at construction; an output that is empty is skipped.
    Output LogAction;
    Output LogWarningAction;
    Output LogErrorAction;

private:
    Kelvra::LogLevel m_level;
};

} // namespace Log
} // namespace Kelvra
