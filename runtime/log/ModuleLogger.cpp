/*
 * Filters a module's lines by a level cached from its source function, then passes them, prefixed
 * with the tag, to an inner logger.
 */
#include "runtime/log/ModuleLogger.h"

#include <fmt/format.h>

#include <utility>

namespace Kelvra::Log {

ModuleLogger::ModuleLogger(std::string tag, LevelSource level) : m_tag(std::move(tag)), m_source(level) { Reload(); }

void ModuleLogger::Log(std::string_view message, Kelvra::LogLevel level) {
    // Tested before formatting, so a dropped line builds no string.
    if (HasAny(level, m_level)) {
        m_logger.Log(fmt::format("{0} : {1}", m_tag, message), level);
    }
}

void ModuleLogger::Reload() {
    m_level = m_source();
    m_logger.SetLogLevel(m_level);
}

} // namespace Kelvra::Log
