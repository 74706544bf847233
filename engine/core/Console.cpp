/*
 * Delivers a console line to the sinks, then to the message handlers, then to stderr if printing
 * applies. Sinks and handlers sit in maps of shared listeners under one mutex; a writer copies the
 * map under that lock and makes the calls after releasing it. Removal takes the listener out of
 * its map first and then waits for calls in progress on other threads. ConsoleCapture builds on
 * this: it is a sink that stores lines, plus a count that holds printing back.
 */
#include "engine/core/Console.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <thread>
#include <typeinfo>

namespace engine {

namespace {
/// A sink or handler as the writers hold it. Writers call it outside the console's lock, so removal
/// waits until no other thread is inside it: a capture's sink must not run after it is destroyed.
/// No lock is held during a call, so sinks may log, and a sink may remove itself.
template <class F>
struct Listener {
    explicit Listener(F call) : call(std::move(call)) {}
    F call;
    std::mutex mutex;
    std::condition_variable done;
    // One entry per call in progress, so a thread that logs from inside a sink is listed twice.
    std::vector<std::thread::id> callers;
    bool removed = false;

    template <class... Args>
    void operator()(Args&&... args) {
        const auto self = std::this_thread::get_id();
        {
            std::lock_guard lock(mutex);
            // A writer may still hold a map copy taken before the removal. Since Remove sets the
            // flag under this same mutex, a call either gets listed first and is waited for, or
            // stops here.
            if (removed) {
                return;
            }
            callers.push_back(self);
        }
        // Signs the caller off in a destructor, so a call that throws does not leave Remove
        // waiting forever. One entry is erased per call; the outer of two nested calls stays
        // counted.
        struct Leave {
            Listener& listener;
            std::thread::id self;
            ~Leave() {
                std::lock_guard lock(listener.mutex);
                listener.callers.erase(std::find(listener.callers.begin(), listener.callers.end(), self));
                listener.done.notify_all();
            }
        } leave{*this, self};
        call(std::forward<Args>(args)...);
    }
    void Remove() {
        const auto self = std::this_thread::get_id();
        std::unique_lock lock(mutex);
        removed = true;
        // The removing thread's own entries are ignored, as a sink removing itself would otherwise
        // wait for its own return. With callers A and B and A removing, the wait ends when B
        // leaves; with no callers it ends at once.
        done.wait(lock,
                  [&] { return std::all_of(callers.begin(), callers.end(), [&](auto id) { return id == self; }); });
    }
};
template <class F>
using Listeners = std::map<int, std::shared_ptr<Listener<F>>>;

// Both maps draw ids from nextId, so a sink and a handler never share a number. Silencers is a
// count, not a flag, because captures can overlap: printing resumes when the last silent one ends.
struct ConsoleState {
    std::mutex mutex;
    Listeners<Console::Sink> sinks;
    Listeners<Console::MessageHandler> messageHandlers;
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
    Listeners<Console::Sink> sinks;
    bool print = false;
    {
        std::lock_guard lock(state.mutex);
        // Copying the shared pointers lets a sink add, remove or log during the loop; the mutex is
        // not recursive, so calling sinks under it would deadlock.
        sinks = state.sinks;
        // Decided before the sinks run, so a sink that changes the print settings affects later
        // lines. With printFrom at Warning, a Log line is held back and an Error line printed.
        print = state.printEnabled && state.silencers == 0 && type >= state.printFrom;
    }
    for (auto& [id, sink] : sinks) {
        (*sink)(type, text);
    }
    Console::RaiseMessage(kind, message, stack);
    if (print) {
        const char* prefix = type == LogType::Error ? "[error] " : type == LogType::Warning ? "[warning] " : "";
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

std::string Demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that cannot be demangled is returned as it came. The buffer comes from malloc, hence
    // the free below, which accepts null.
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
    // Must precede the rethrow: a bare throw with no exception being handled terminates the
    // process.
    if (type == nullptr) {
        return; // not inside a handler
    }
    std::string what = "unknown error";
    try {
        // Rethrowing is how the text is reached without knowing the type; exceptions not derived
        // from std::exception keep "unknown error". A std::runtime_error("disk full") in context
        // "Save" gives sinks "Save: disk full" and handlers "std::runtime_error: disk full".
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
    state.messageHandlers.emplace(id, std::make_shared<Listener<MessageHandler>>(std::move(handler)));
    return id;
}

namespace {
template <class F>
void RemoveListener(Listeners<F>& listeners, int id) {
    std::shared_ptr<Listener<F>> removed;
    {
        std::lock_guard lock(State().mutex);
        auto found = listeners.find(id);
        if (found == listeners.end()) {
            return;
        }
        // Moved out so that the wait below happens without the console lock. A sink still running
        // on another thread may log, which needs that lock, and neither side could then go on.
        removed = std::move(found->second);
        listeners.erase(found);
    }
    removed->Remove();
}
} // namespace

void Console::RemoveMessageHandler(int id) { RemoveListener(State().messageHandlers, id); }

void Console::RaiseMessage(MessageKind kind, std::string_view text, std::string_view stack) {
    Listeners<MessageHandler> handlers;
    {
        std::lock_guard lock(State().mutex);
        if (State().messageHandlers.empty()) {
            return;
        }
        handlers = State().messageHandlers;
    }
    for (auto& [id, handler] : handlers) {
        (*handler)(text, stack, kind);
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
    state.sinks.emplace(id, std::make_shared<Listener<Sink>>(std::move(sink)));
    return id;
}

void Console::RemoveSink(int id) { RemoveListener(State().sinks, id); }

ConsoleCapture::ConsoleCapture(bool silence) : m_silence(silence) {
    // The sink holds a pointer to this capture and may be called from other threads as soon as it
    // is added.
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
    // Comes before anything else is torn down: once it returns, no other thread is still writing
    // to m_lines.
    Console::RemoveSink(m_sink);
    if (m_silence) {
        std::lock_guard lock(State().mutex);
        --State().silencers;
    }
}

std::vector<ConsoleLine> ConsoleCapture::Lines() const {
    std::lock_guard lock(m_mutex);
    // The copy is made under the lock, so the caller can walk it while other threads go on
    // logging.
    return m_lines;
}

bool ConsoleCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(m_mutex);
    for (auto& line : m_lines) {
        // An empty fragment matches any line, so it only asks whether something was captured.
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
