#pragma once

#include "runtime/log/ILogger.h"
#include "runtime/log/LoggerPrinter.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace runtime::IO {

/// The logger library's shared state and its print path.
class LoggerObjects {
public:
    /// Whether the process runs inside the engine's editor (captured stacks then carry files and lines).
    static bool InEditor() noexcept;
    static void SetInEditor(bool inEditor) noexcept;

    /// Printers by name; nothing registers one in this game.
    static std::map<std::string, std::shared_ptr<IPrinter>>& Loggers();

    /// Made on first use: a synchronous printer with one console adapter tagged "OrvanLog", threshold 2.
    static const std::shared_ptr<LoggerPrinter>& DefaultPrinter();

    /// Drops lines below the printer's level, formats the message when arguments are given,
    /// captures the stack when the printer asks for it, then prints. Never throws.
    static void Echo(IPrinter* printer, std::int32_t priority, std::string_view tag, std::string_view message,
                     std::span<const LogArg> args) noexcept;

    /// The calling thread's frames, innermost first, without the logger's own: each "Type:Method (params) ".
    static std::optional<std::string> CaptureStackTrace();

    /// One frame's text from its demangled function: "ns::Type::Run(int, std::string const&)" is
    /// "ns::Type:Run (int,string const&) "; a name with no scope has the type "Unknown".
    static std::string FormatFrame(std::string_view demangled);
};

} // namespace runtime::IO
