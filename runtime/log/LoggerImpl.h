/*
 * Ties the ILogger interface to one shared printer. Printer() lends a raw pointer, valid only
 * while this logger or another owner keeps the printer alive.
 */
#pragma once

#include "runtime/log/ILogger.h"
#include "runtime/log/LoggerPrinter.h"

#include <memory>

namespace runtime::IO {

/// The logger over one printer.
class LoggerImpl final : public ILogger {
public:
    explicit LoggerImpl(std::shared_ptr<IPrinter> printer) : _printer(std::move(printer)) {}

    void Println(std::int32_t priority, std::string_view tag, std::string_view message,
                 std::span<const LogArg> args) noexcept override;

    IPrinter* Printer() const noexcept { return _printer.get(); }

private:
    std::shared_ptr<IPrinter> _printer;
};

} // namespace runtime::IO
