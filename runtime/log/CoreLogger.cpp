/*
 * Prefixes the core's log lines with its tag and filters them by a level loaded from the
 * CoreSetting asset at construction.
 */
#include "runtime/log/CoreLogger.h"

#include "runtime/core/SerializeSetting.h"

#include <fmt/format.h>

namespace Kelvra {

namespace {
Kelvra::LogLevel CoreLevel() {
    auto setting = SerializeSetting::LoadSetting<CoreSetting>();
    return setting ? setting->LogLevel : Kelvra::LogLevel::None;
}
} // namespace

CoreLogger::CoreLogger() : m_logger(CoreLevel()) {}

void CoreLogger::Log(std::string_view message, Kelvra::LogLevel level) {
    // Tested before formatting, so a dropped line costs no string.
    if (!HasAny(m_logger.LogLevel(), level)) {
        return;
    }
    m_logger.Log(fmt::format("{0} : {1}", Tag, message), level);
}

} // namespace Kelvra
