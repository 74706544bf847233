/*
 * Filters billing service messages by the service's own level, prefixes the tag and passes them to
 * the one purchasing logger. Each service's level comes from its optional record in the settings.
 */
#include "store/purchasing/PurchasingLogger.h"

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "runtime/core/K.h"
#include "store/purchasing/PurchasingSetting.h"

#include <fmt/format.h>

#include <exception>

namespace Kelvra {

namespace {

// Takes a pointer to member, so one function serves every service record. A missing asset or
// record silences that service.
template <typename Record>
Kelvra::LogLevel ServiceLevel(std::optional<Record> PurchasingSetting::*record) {
    const auto* setting = K::ResolveSetting<PurchasingSetting>();
    if (setting == nullptr || !(setting->*record)) {
        return LogLevel::None;
    }
    return (setting->*record)->LogLevel;
}

} // namespace

PurchasingLogger& PurchasingLogger::Instance() {
    static engine::ProcessState<PurchasingLogger> instance{"Kelvra::PurchasingLogger::Instance"};
    return *instance;
}

PurchasingLogger::PurchasingLogger() : ModuleLogger("K_PURCHASING", &Log::SettingLevel<PurchasingSetting>) {}

namespace Purchasing::Log {

void LoggerBase::Log(std::string_view message, Kelvra::LogLevel level) {
    // Levels combine as bit flags: a message sharing none with m_level is dropped, and only the
    // shared ones are passed on.
    const auto effective = level & m_level;
    if (effective == Kelvra::LogLevel::None) {
        return;
    }
    try {
        // "GOOGLE" has 6 characters and gets 6 spaces, so the colons line up.
        PurchasingLogger::Instance().Log(fmt::format("{0:<12} : {1}", m_tag, message), effective);
    } catch (const std::exception& e) {
        engine::Console::LogError(e.what());
    }
}

} // namespace Purchasing::Log

GoogleLogger::GoogleLogger() : LoggerBase("GOOGLE", ServiceLevel(&PurchasingSetting::GoogleSetting)) {}
AppStoreLogger::AppStoreLogger() : LoggerBase("AppStore", ServiceLevel(&PurchasingSetting::AppStoreSetting)) {}

namespace PurchasingLogExtension {
void LogFix(Log::ILogger& logger, std::string_view message, Kelvra::LogLevel level) { logger.Log(message, level); }
} // namespace PurchasingLogExtension

} // namespace Kelvra
