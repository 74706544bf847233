/*
 * Turns the adapters a factory gave into a logger: the list is copied, stripped of null entries
 * and handed to a new printer that the logger holds. Repeated builds get separate printers that
 * share the same adapter objects.
 */
#include "runtime/log/LogBuilder.h"

#include "runtime/log/LoggerImpl.h"
#include "runtime/log/LoggerPrinter.h"

namespace runtime::IO {

std::unique_ptr<ILogger> LogBuilder::BuildLogger() const {
    LoggerPrinter::Adapters adapters = _builder;
    // A null adapter would fail every line; it counts as not configured.
    std::erase_if(adapters, [](const auto& adapter) { return adapter == nullptr; });
    if (adapters.empty()) {
        throw std::invalid_argument(kNoLogAdapter);
    }
    auto printer = std::make_shared<LoggerPrinter>(std::move(adapters), _asyncMode);
    printer->SetLogPriority(_logPriority);
    return std::make_unique<LoggerImpl>(std::move(printer));
}

LogBuilder Log::Builder(const std::function<LogBuilder::Adapters()>& factory) {
    return LogBuilder(factory ? factory() : LogBuilder::Adapters{});
}

} // namespace runtime::IO
