#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

/// The kind a logged message carries to message handlers; the numbers are fixed.
enum class MessageKind : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct ConsoleLine {
    LogType type;
    std::string text;
};

/// The engine console: info, warning and error lines. Safe to call from any thread.
class Console {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogType type, std::string_view text);
    /// Inside a catch block: the exception being handled escaped `context` (a task, a routine). The
    /// sinks get the error line "<context>: <what>"; the message handlers get it once, as kind
    /// Exception, "<type>: <what>" with the type's readable name.
    static void LogUncaughtException(std::string_view context);

    /// When false, lines reach the sinks only (the game limits engine output in release builds).
    static void SetPrintEnabled(bool enabled);
    /// Lines of a type below `least` reach the sinks only (Log < Warning < Error); Log prints everything.
    static void SetPrintLevel(LogType least);

    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    /// Message handlers get every console line with its kind (Log, Warning, Error; Exception for
    /// LogUncaughtException) and an empty stack, plus what RaiseMessage reports (assertions).
    using MessageHandler = std::function<void(std::string_view text, std::string_view stack, MessageKind kind)>;
    static int AddMessageHandler(MessageHandler handler);
    static void RemoveMessageHandler(int id);
    /// Reports one message to the message handlers only (no sinks, no printing).
    static void RaiseMessage(MessageKind kind, std::string_view text, std::string_view stack);
};

/// Captures every console line while alive; tests read what was written.
class ConsoleCapture {
public:
    explicit ConsoleCapture(bool silence = true);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<ConsoleLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    std::size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<ConsoleLine> m_lines;
    int m_sink;
    bool m_silence;
};

} // namespace engine
