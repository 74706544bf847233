#include "engine/core/Console.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <typeinfo>

namespace engine {

namespace {
struct ConsoleState {
    std::mutex mutex;
    std::map<int, Console::Sink> sinks;
    std::map<int, Console::MessageHandler> messageHandlers;
    int nextId = 1;
    int silencers = 0;
    bool printEnabled = true;
    LogType printFrom = LogType::Log;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}
} // namespace

void Console::Log(std::string_view text) { Write(LogType::Log, text); }
void Console::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Console::LogError(std::string_view text) { Write(LogType::Error, text); }

namespace {
/// One console line to the sinks and the terminal, then one message to the handlers.
void WriteLine(LogType type, std::string_view text, MessageKind kind, std::string_view message,
               std::string_view stack) {
    auto& state = State();
    std::map<int, Console::Sink> sinks;
    bool print = false;
    {
        std::lock_guard lock(state.mutex);
        sinks = state.sinks;
        print = state.printEnabled && state.silencers == 0 && type >= state.printFrom;
    }
    for (auto& [id, sink] : sinks) {
        sink(type, text);
    }
    Console::RaiseMessage(kind, message, stack);
    if (print) {
        const char* prefix = type == LogType::Error ? "[error] " : type == LogType::Warning ? "[warning] " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

std::string Demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable != nullptr ? readable : name;
    std::free(readable);
    return result;
}
} // namespace

void Console::Write(LogType type, std::string_view text) {
    const MessageKind kind = type == LogType::Error     ? MessageKind::Error
                             : type == LogType::Warning ? MessageKind::Warning
                                                        : MessageKind::Log;
    WriteLine(type, text, kind, text, {});
}

void Console::LogUncaughtException(std::string_view context) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        return; // not inside a handler
    }
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    WriteLine(LogType::Error, std::string(context) + ": " + what, MessageKind::Exception,
              Demangled(type->name()) + ": " + what, {});
}

int Console::AddMessageHandler(MessageHandler handler) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.messageHandlers.emplace(id, std::move(handler));
    return id;
}

void Console::RemoveMessageHandler(int id) {
    std::lock_guard lock(State().mutex);
    State().messageHandlers.erase(id);
}

void Console::RaiseMessage(MessageKind kind, std::string_view text, std::string_view stack) {
    std::map<int, MessageHandler> handlers;
    {
        std::lock_guard lock(State().mutex);
        if (State().messageHandlers.empty()) {
            return;
        }
        handlers = State().messageHandlers;
    }
    for (auto& [id, handler] : handlers) {
        handler(text, stack, kind);
    }
}

void Console::SetPrintEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().printEnabled = enabled;
}

void Console::SetPrintLevel(LogType least) {
    std::lock_guard lock(State().mutex);
    State().printFrom = least;
}

int Console::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Console::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

ConsoleCapture::ConsoleCapture(bool silence) : m_silence(silence) {
    m_sink = Console::AddSink([this](LogType type, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({type, std::string(text)});
    });
    if (m_silence) {
        std::lock_guard lock(State().mutex);
        ++State().silencers;
    }
}

ConsoleCapture::~ConsoleCapture() {
    Console::RemoveSink(m_sink);
    if (m_silence) {
        std::lock_guard lock(State().mutex);
        --State().silencers;
    }
}

std::vector<ConsoleLine> ConsoleCapture::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool ConsoleCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(m_mutex);
    for (auto& line : m_lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool ConsoleCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard lock(m_mutex);
    for (auto& line : m_lines) {
        if (line.type == type && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t ConsoleCapture::Count(LogType type) const {
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (auto& line : m_lines) {
        n += line.type == type ? 1 : 0;
    }
    return n;
}

void ConsoleCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace engine
