/*
 * Forwards lines to LoggerObjects::Echo, which checks the priority and formats before it calls the
 * printer.
 */
#include "runtime/log/LoggerImpl.h"

#include "runtime/log/LoggerObjects.h"

namespace runtime::IO {

void LoggerImpl::Println(std::int32_t priority, std::string_view tag, std::string_view message,
                         std::span<const LogArg> args) noexcept {
    LoggerObjects::Echo(_printer.get(), priority, tag, message, args);
}

} // namespace runtime::IO
