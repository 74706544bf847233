#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/log/FrameworkLogger.h"

#include <string>
#include <string_view>

namespace Kelvra::UserValueEvent {

/// "K_USER_VALUE_EVENT : text" at the settings asset's level (None without it).
class UserValueEventLogger final : public Log::ILogger {
public:
    static UserValueEventLogger& Instance();

    Kelvra::LogLevel LogLevel() const override { return m_level; }
    void Log(std::string_view message, Kelvra::LogLevel level) override;
    const std::string& Tag() const noexcept { return m_tag; }
    /// Reads the level again from the settings asset now registered (tests replace the container).
    void Reload();
    bool Logs(Kelvra::LogLevel level) const noexcept { return HasAny(level, m_level); }

private:
    friend class engine::ProcessState<UserValueEventLogger>;
    UserValueEventLogger();

    std::string m_tag = "K_USER_VALUE_EVENT";
    Kelvra::LogLevel m_level = LogLevel::None;
    Log::Logger m_logger;
};

} // namespace Kelvra::UserValueEvent
