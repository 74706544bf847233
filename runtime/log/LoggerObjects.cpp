#include "runtime/log/LoggerObjects.h"

#include "runtime/log/VirtualConsoleAdapter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fmt/args.h>
#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace runtime::IO {

namespace {
std::atomic<bool> g_inEditor{false};
} // namespace

std::string FormatMessage(std::string_view message, std::span<const LogArg> args) noexcept {
    try {
        if (args.empty()) {
            return std::string(message);
        }
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        for (const LogArg& arg : args) {
            std::visit([&store](const auto& value) { store.push_back(value); }, arg.Get());
        }
        return fmt::vformat(fmt::string_view(message.data(), message.size()), store);
    } catch (...) {
        // A bad format text (or a placeholder past the arguments) is printed as written.
        try {
            return std::string(message);
        } catch (...) {
            return {};
        }
    }
}

bool LoggerObjects::InEditor() noexcept { return g_inEditor.load(std::memory_order_relaxed); }
void LoggerObjects::SetInEditor(bool inEditor) noexcept { g_inEditor.store(inEditor, std::memory_order_relaxed); }

std::map<std::string, std::shared_ptr<IPrinter>>& LoggerObjects::Loggers() {
    static std::map<std::string, std::shared_ptr<IPrinter>> loggers;
    return loggers;
}

const std::shared_ptr<LoggerPrinter>& LoggerObjects::DefaultPrinter() {
    static const std::shared_ptr<LoggerPrinter> printer = std::make_shared<LoggerPrinter>(
        LoggerPrinter::Adapters{std::make_shared<VirtualConsoleAdapter>("OrvanLog")}, false);
    return printer;
}

void LoggerObjects::Echo(IPrinter* printer, std::int32_t priority, std::string_view tag, std::string_view message,
                         std::span<const LogArg> args) noexcept {
    if (printer == nullptr || priority < printer->LoggableLevel()) {
        return;
    }
    std::string text = FormatMessage(message, args);
    std::optional<std::string> stackTrace;
    if (printer->RequiredStacktrace()) {
        stackTrace = CaptureStackTrace();
    }
    printer->Printf(priority, tag, text, stackTrace);
}

std::optional<std::string> LoggerObjects::CaptureStackTrace() {
    try {
        void* frames[64];
        int count = backtrace(frames, 64);
        std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
        if (!symbols) {
            return std::nullopt;
        }
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::string line = symbols.get()[i];
            // "module(mangled+offset) [address]": demangle the function where the symbol is known.
            auto open = line.find('(');
            auto plus = line.find('+', open);
            if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
                std::string mangled = line.substr(open + 1, plus - open - 1);
                int status = 0;
                char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
                if (status == 0 && demangled != nullptr) {
                    line = demangled;
                }
                std::free(demangled);
            }
            if (line.find("runtime::IO::") != std::string::npos) {
                continue; // the logger's own frames
            }
            text += line;
            text += '\n';
        }
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace runtime::IO
