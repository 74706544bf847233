/*
 * Formats log messages, passes them to a printer and produces readable stack traces. Echo is the
 * path of a line: it drops what lies below the printer's level, fills the placeholders, captures a
 * stack if the printer wants one and calls Printf. CaptureStackTrace demangles the raw backtrace
 * lines, and FormatFrame rewrites each name with the help of the bracket-depth functions. The
 * editor flag, the printer map and the default printer are process-wide.
 */
#include "runtime/log/LoggerObjects.h"

#include "engine/core/ProcessState.h"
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
        // Without arguments the text is not parsed at all, so braces in it stay as they are.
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
            // Even the copy can fail for lack of memory; an empty text then keeps the noexcept
            // promise.
            return {};
        }
    }
}

bool LoggerObjects::InEditor() noexcept { return g_inEditor.load(std::memory_order_relaxed); }
void LoggerObjects::SetInEditor(bool inEditor) noexcept { g_inEditor.store(inEditor, std::memory_order_relaxed); }

std::map<std::string, std::shared_ptr<IPrinter>>& LoggerObjects::Loggers() {
    static engine::ProcessState<std::map<std::string, std::shared_ptr<IPrinter>>> loggers{
        "runtime::LoggerObjects::Loggers"};
    return *loggers;
}

const std::shared_ptr<LoggerPrinter>& LoggerObjects::DefaultPrinter() {
    static const std::shared_ptr<LoggerPrinter> printer = std::make_shared<LoggerPrinter>(
        LoggerPrinter::Adapters{std::make_shared<VirtualConsoleAdapter>("OrvanLog")}, false);
    return printer;
}

void LoggerObjects::Echo(IPrinter* printer, std::int32_t priority, std::string_view tag, std::string_view message,
                         std::span<const LogArg> args) noexcept {
    // Tested before formatting, so a dropped line costs neither the text nor a stack walk. At
    // level 4, priority 3 is dropped and 4 passes.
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

namespace {

// Depth over the brackets a demangled name nests: (), <>, {} and [].
int Nesting(char c) {
    switch (c) {
    case '(':
    case '<':
    case '{':
    case '[': return 1;
    case ')':
    case '>':
    case '}':
    case ']': return -1;
    default: return 0;
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Where the last "::" outside any brackets starts, or npos.
std::size_t LastTopLevelScope(std::string_view name) {
    std::size_t found = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        depth += Nesting(name[i]);
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            found = i;
            ++i;
        }
    }
    return found;
}

// A parameter's type without its outer qualifiers: "std::vector<int> const&" is "vector<int> const&".
std::string ShortTypeName(std::string_view type) {
    type = Trim(type);
    std::size_t scope = LastTopLevelScope(type);
    return std::string(scope == std::string_view::npos ? type : type.substr(scope + 2));
}

} // namespace

// Gives "scope:function (types) " with the trailing blank. For example, "std::vector<int>
// a::B::f<int>(std::string const&, int) const" becomes "a::B:f<int> (string const&,int) ".
std::string LoggerObjects::FormatFrame(std::string_view demangled) {
    // ABI tags ("[abi:cxx11]") say nothing to a reader.
    std::string untagged(demangled);
    // The erase pulls the rest of the text to `tag`, so the search resumes there. A tag without
    // its closing bracket takes the rest of the text with it.
    for (std::size_t tag = untagged.find("[abi:"); tag != std::string::npos; tag = untagged.find("[abi:", tag)) {
        std::size_t end = untagged.find(']', tag);
        untagged.erase(tag, end == std::string::npos ? std::string::npos : end - tag + 1);
    }
    std::string_view function = Trim(untagged);
    // Drop what follows the parameter list (" const", " &&"), then find the list's opening bracket.
    std::size_t close = function.rfind(')');
    std::string_view name = function;
    std::string_view params;
    if (close != std::string_view::npos) {
        int depth = 0;
        std::size_t open = std::string_view::npos;
        // Walks back from the last ')', so the signs are turned round: closing brackets add 1 and
        // opening ones take 1. Depth is 0 again at the bracket that opens the list, even when
        // parameters contain brackets of their own.
        for (std::size_t i = close + 1; i-- > 0;) {
            depth -= Nesting(function[i]);
            if (depth == 0) {
                open = i;
                break;
            }
        }
        if (open != std::string_view::npos && open > 0) {
            name = function.substr(0, open);
            params = function.substr(open + 1, close - open - 1);
        }
    }
    // A template function's name starts with its return type: keep the part after the last blank.
    int depth = 0;
    std::size_t blank = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        depth += Nesting(name[i]);
        if (depth == 0 && name[i] == ' ') {
            blank = i;
        }
    }
    // A blank just before or inside an operator name does not split it: "A::operator bool" stays
    // whole.
    if (blank != std::string_view::npos && name.substr(blank + 1).find("operator") != 0 &&
        name.substr(0, blank).find("operator") == std::string_view::npos) {
        name = name.substr(blank + 1);
    }
    std::size_t scope = LastTopLevelScope(name);
    // A name without a scope, such as "main", comes out as "Unknown:main () ".
    std::string text = scope == std::string_view::npos ? "Unknown" : std::string(name.substr(0, scope));
    text += ':';
    text += scope == std::string_view::npos ? name : name.substr(scope + 2);
    text += " (";
    depth = 0;
    std::size_t from = 0;
    bool first = true;
    // Goes one step past the end, so the last parameter is closed like those before a comma. A
    // comma inside brackets, as in "map<int, int>", is met at depth 1 and does not split.
    for (std::size_t i = 0; i <= params.size(); ++i) {
        if (i < params.size()) {
            depth += Nesting(params[i]);
        }
        if (i == params.size() || (depth == 0 && params[i] == ',')) {
            std::string type = ShortTypeName(params.substr(from, i - from));
            if (!type.empty() && type != "void") {
                text += first ? "" : ",";
                text += type;
                first = false;
            }
            from = i + 1;
        }
    }
    text += ") ";
    return text;
}

std::optional<std::string> LoggerObjects::CaptureStackTrace() {
    try {
        // At most 64 frames are taken; a deeper stack loses its outermost callers.
        void* frames[64];
        int count = backtrace(frames, 64);
        // backtrace_symbols returns one block that holds both the pointers and their texts, so a
        // single free releases it. The views taken below stay valid while `symbols` lives.
        std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
        if (!symbols) {
            return std::nullopt;
        }
        std::string text;
        for (int i = 0; i < count; ++i) {
            // "module(symbol+offset) [address]"; a frame without an exported symbol keeps that raw line.
            std::string_view line = symbols.get()[i];
            std::size_t open = line.find('(');
            std::size_t plus = line.find('+', open);
            std::string frame;
            // A frame like "module(+0x1f)" has nothing between the bracket and the plus, so it is
            // kept raw.
            if (open != std::string_view::npos && plus != std::string_view::npos && plus > open + 1) {
                std::string mangled(line.substr(open + 1, plus - open - 1));
                int status = 0;
                std::unique_ptr<char, decltype(&std::free)> demangled(
                    abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
                // C names such as "main" do not demangle, so they are used as they are.
                std::string function = status == 0 && demangled ? std::string(demangled.get()) : mangled;
                frame = FormatFrame(function);
                // The logger's own frames; the frame text has a template's return type dropped.
                if (frame.starts_with("runtime::IO:")) {
                    // The single colon that ends the prefix matches free functions
                    // ("runtime::IO:FormatMessage") as well as methods
                    // ("runtime::IO::LoggerImpl:Println").
                    continue;
                }
            } else {
                frame = line;
            }
            text += frame;
            text += '\n';
        }
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace runtime::IO
