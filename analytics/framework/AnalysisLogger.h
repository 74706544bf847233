#pragma once

#include "engine/core/ProcessState.h"
#include "runtime/log/FrameworkLogger.h"
#include "runtime/log/ModuleLogger.h"
#include "runtime/services/IAnalysis.h"

#include <string>
#include <string_view>

namespace Kelvra {

/// The analytics module's logger: "K_ANALYSIS : text" at the settings asset's level (None without it).
class AnalysisLogger final : public Log::ModuleLogger {
public:
    static AnalysisLogger& Instance();

private:
    friend class engine::ProcessState<AnalysisLogger>;
    AnalysisLogger();
};

namespace Analysis::Log {

/// A backend service's logger: its tag padded to 12, passed on to the analysis logger.
class LoggerBase : public Kelvra::Log::ILogger {
public:
    void Log(std::string_view log, Kelvra::LogLevel level) override;
    const std::string& Tag() const noexcept { return m_tag; }
    Kelvra::LogLevel LogLevel() const override { return m_level; }
    /// Its own level and the analysis logger's: a line either drops is never made.
    bool Writes(Kelvra::LogLevel level) const override;

protected:
    LoggerBase(std::string tag, Kelvra::LogLevel level) : m_tag(std::move(tag)), m_level(level) {}

private:
    std::string m_tag;
    Kelvra::LogLevel m_level;
};

class FirebaseLogger final : public LoggerBase {
public:
    FirebaseLogger();
};

} // namespace Analysis::Log

class AdjustLogger final : public Analysis::Log::LoggerBase {
public:
    AdjustLogger();
};

class FacebookLogger final : public Analysis::Log::LoggerBase {
public:
    FacebookLogger();
};

/// The labelled lines every analytics service writes; each is written only at a level the logger has.
namespace AnalysisLogExtension {
void LogEvent(Log::ILogger& logger, const EventInfo* eventInfo);
void LogEventNoSend(Log::ILogger& logger, std::string_view eventName, std::string_view message);
void LogUserProperty(Log::ILogger& logger, const PropertyInfo* propertyInfo);
void LogUserPropertyNoSet(Log::ILogger& logger, std::string_view propertyName, std::string_view message);
void LogCrashKey(Log::ILogger& logger, const CrashKey& crashKey);
void LogCrashKeyNoSet(Log::ILogger& logger, std::string_view crashKeyName, std::string_view message);
void LogCrashUserId(Log::ILogger& logger, std::string_view identifier);
void LogCrashUserIdNoSet(Log::ILogger& logger, std::string_view identifier, std::string_view message);
} // namespace AnalysisLogExtension

} // namespace Kelvra
