/*
 * Builds the analytics loggers and the labelled lines written through them. A service logger puts
 * its padded tag before the text and passes it to the one shared AnalysisLogger, so a line has to
 * get past two levels: the service's own and the module's. The AnalysisLogExtension functions ask
 * Writes first and build their text only if both levels let it through.
 */
#include "analytics/framework/AnalysisLogger.h"

#include "analytics/framework/AnalysisSetting.h"
#include "engine/core/ProcessState.h"
#include "runtime/core/K.h"

#include <fmt/format.h>

namespace Kelvra {

namespace {

// The member pointer selects which service's record to read, so one template serves the three
// backends. The result is stored when a logger is constructed, so later changes to the setting do
// not reach that logger.
template <typename Record>
Kelvra::LogLevel ServiceLevel(Record AnalysisSetting::*record) {
    const auto* setting = K::ResolveSetting<AnalysisSetting>();
    return setting != nullptr ? (setting->*record).LogLevel : LogLevel::None;
}

} // namespace

AnalysisLogger& AnalysisLogger::Instance() {
    // Created on first use, so other code can log without depending on static initialization
    // order.
    static engine::ProcessState<AnalysisLogger> instance{"Kelvra::AnalysisLogger::Instance"};
    return *instance;
}

// Passes a function that yields the level, whereas the service loggers pass a fixed level.
AnalysisLogger::AnalysisLogger() : ModuleLogger("K_ANALYSIS", &Log::SettingLevel<AnalysisSetting>) {}

namespace Analysis::Log {

void LoggerBase::Log(std::string_view log, Kelvra::LogLevel level) {
    // Tested before formatting, so a dropped line costs no string. "ADJUST" has 6 characters and
    // gets 6 spaces of padding, which lines up the colons of the services.
    if (HasAny(level, m_level)) {
        AnalysisLogger::Instance().Log(fmt::format("{0:<12} : {1}", m_tag, log), level);
    }
}

bool LoggerBase::Writes(Kelvra::LogLevel level) const {
    return HasAny(level, m_level) && AnalysisLogger::Instance().Writes(level);
}

FirebaseLogger::FirebaseLogger() : LoggerBase("FIREBASE", ServiceLevel(&AnalysisSetting::FirebaseSetting)) {}

} // namespace Analysis::Log

AdjustLogger::AdjustLogger() : LoggerBase("ADJUST", ServiceLevel(&AnalysisSetting::AdjustSetting)) {}
FacebookLogger::FacebookLogger() : LoggerBase("FACEBOOK", ServiceLevel(&AnalysisSetting::FacebookSetting)) {}

namespace AnalysisLogExtension {

namespace {
// Callers still test Writes themselves: the line is an argument and would be formatted before this
// check could refuse it.
void Write(Log::ILogger& logger, Kelvra::LogLevel level, const std::string& line) {
    if (logger.Writes(level)) {
        logger.Log(line, level);
    }
}
} // namespace

void LogEvent(Log::ILogger& logger, const EventInfo* eventInfo) {
    // A null event is ignored without a line, as is a null property in LogUserProperty.
    if (eventInfo != nullptr && logger.Writes(LogLevel::Info)) {
        logger.Log(fmt::format("{0:<16} : {1}", "EVENT_SEND", eventInfo->ToString()), LogLevel::Info);
    }
}
void LogEventNoSend(Log::ILogger& logger, std::string_view eventName, std::string_view message) {
    // Refusals are logged at Warn and successes at Info, so a logger limited to warnings still
    // shows what was not sent.
    if (logger.Writes(LogLevel::Warn)) {
        Write(logger, LogLevel::Warn, fmt::format("{0:<16} : {1} => {2}", "EVENT_NO_SEND", eventName, message));
    }
}
void LogUserProperty(Log::ILogger& logger, const PropertyInfo* propertyInfo) {
    if (propertyInfo != nullptr && logger.Writes(LogLevel::Info)) {
        Write(logger, LogLevel::Info,
              fmt::format("{0:<20} : {1} => {2}", "USER_PROPERTY_SET", propertyInfo->Key, propertyInfo->Value));
    }
}
void LogUserPropertyNoSet(Log::ILogger& logger, std::string_view propertyName, std::string_view message) {
    if (logger.Writes(LogLevel::Warn)) {
        // This label is exactly 20 characters, which sets the width for the property and crash
        // lines: "CRASH_KEY_SET" has 13 and gets 7 spaces. A longer label would break the
        // alignment.
        Write(logger, LogLevel::Warn,
              fmt::format("{0:<20} : {1} => {2}", "USER_PROPERTY_NO_SET", propertyName, message));
    }
}
void LogCrashKey(Log::ILogger& logger, const CrashKey& crashKey) {
    if (logger.Writes(LogLevel::Info)) {
        Write(logger, LogLevel::Info,
              fmt::format("{0:<20} : {1} => {2}", "CRASH_KEY_SET", crashKey.Key, crashKey.Value));
    }
}
void LogCrashKeyNoSet(Log::ILogger& logger, std::string_view crashKeyName, std::string_view message) {
    if (logger.Writes(LogLevel::Warn)) {
        Write(logger, LogLevel::Warn, fmt::format("{0:<20} : {1} => {2}", "CRASH_KEY_NO_SET", crashKeyName, message));
    }
}
void LogCrashUserId(Log::ILogger& logger, std::string_view identifier) {
    if (logger.Writes(LogLevel::Info)) {
        Write(logger, LogLevel::Info, fmt::format("{0:<20} : {1}", "CRASH_USER_ID_SET", identifier));
    }
}
void LogCrashUserIdNoSet(Log::ILogger& logger, std::string_view identifier, std::string_view message) {
    if (logger.Writes(LogLevel::Warn)) {
        Write(logger, LogLevel::Warn, fmt::format("{0:<20} : {1} => {2}", "CRASH_USER_ID_NO_SET", identifier, message));
    }
}

} // namespace AnalysisLogExtension

} // namespace Kelvra
