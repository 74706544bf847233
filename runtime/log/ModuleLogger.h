#pragma once

#include "runtime/core/K.h"
#include "runtime/log/FrameworkLogger.h"

#include <string>
#include <string_view>

namespace Kelvra::Log {

/// A module's logger: "TAG : text" at the level its settings asset gives (None without it). Each
/// module keeps its one instance in its own process state.
class ModuleLogger : public ILogger {
public:
    using LevelSource = Kelvra::LogLevel (*)();

    Kelvra::LogLevel LogLevel() const override { return m_level; }
    void Log(std::string_view message, Kelvra::LogLevel level) override;
    const std::string& Tag() const noexcept { return m_tag; }
    bool Logs(Kelvra::LogLevel level) const noexcept { return HasAny(level, m_level); }

    /// Reads the level again from the settings asset now registered (tests replace the container).
    void Reload();

protected:
    ModuleLogger(std::string tag, LevelSource level);

private:
    std::string m_tag;
    LevelSource m_source;
    Kelvra::LogLevel m_level = Kelvra::LogLevel::None;
    Logger m_logger;
};

/// The level of the settings asset `Setting`, None when it is not registered.
template <class Setting>
Kelvra::LogLevel SettingLevel() {
    const auto* setting = K::ResolveSetting<Setting>();
    return setting != nullptr ? setting->LogLevel : Kelvra::LogLevel::None;
}

} // namespace Kelvra::Log
