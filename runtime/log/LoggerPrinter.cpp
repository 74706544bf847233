/*
 * Takes one log line and either drops it or hands it to a fixed list of adapters, on the calling
 * thread or through the shared dispatcher. The constructor works out once what the adapters need,
 * Printf filters by level and collects the thread id, and Deliver runs the adapters in turn. A
 * line that fails on the way ends in PrintRaw, which swallows its own exceptions.
 */
#include "runtime/log/LoggerPrinter.h"

#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "runtime/log/AsyncDispatcher.h"

#include <exception>

namespace runtime::IO {

LoggerPrinter::LoggerPrinter(Adapters adapters, bool asyncMode)
    : _logAdapters(std::make_shared<const Adapters>(std::move(adapters))), _asyncMode(asyncMode) {
    // One adapter that needs a stack or a thread id is enough to have it collected for all of
    // them. The answers are read only here, so a later change in an adapter goes unnoticed.
    for (const auto& adapter : *_logAdapters) {
        m_requiredStacktrace = m_requiredStacktrace || adapter->StacktraceRequired();
        _requiredThreadInfo = _requiredThreadInfo || adapter->ThreadInfoRequired();
    }
    if (_asyncMode) {
        AsyncDispatcher::Default().Prepare();
    }
}

void LoggerPrinter::Printf(std::int32_t priority, std::string_view tag, std::string_view message,
                           const std::optional<std::string>& stackTrace) noexcept {
    if (priority < LoggableLevel() || _logAdapters->empty()) {
        return;
    }
    // Taken before queueing, because inside Deliver the current thread may already be the logger
    // thread.
    std::optional<int> thread;
    if (_requiredThreadInfo) {
        thread = engine::CurrentThreadId();
    }
    if (_asyncMode) {
        try {
            // The views may dangle once the caller returns, so the closure owns copies of the
            // texts and a share of the adapter list.
            AsyncDispatcher::Default().Post(
                [adapters = _logAdapters, priority, tag = std::string(tag), message = std::string(message), stackTrace,
                 thread] { Deliver(*adapters, priority, tag, message, stackTrace, thread); });
        } catch (...) {
            PrintRaw(priority, tag, message, "the logger thread refused the line");
        }
        return;
    }
    Deliver(*_logAdapters, priority, tag, message, stackTrace, thread);
}

void LoggerPrinter::Deliver(const Adapters& adapters, std::int32_t priority, std::string_view tag,
                            std::string_view message, const std::optional<std::string>& stackTrace,
                            std::optional<int> thread) noexcept {
    for (const auto& adapter : adapters) {
        try {
            if (adapter->IsLoggable(priority, tag)) {
                adapter->Log(priority, tag, message, stackTrace, thread);
            }
        } catch (const std::exception& e) {
            PrintRaw(priority, tag, message, e.what());
        } catch (...) {
            PrintRaw(priority, tag, message, "unknown error");
        }
    }
}

void PrintRaw(std::int32_t priority, std::string_view tag, std::string_view message,
              std::string_view failure) noexcept {
    try {
        std::string text;
        if (!tag.empty()) {
            text.append(tag).append(" : ");
        }
        text.append(message).append(" (log output failed: ").append(failure).append(")");
        // Priority 4 gives Log, 5 gives Warning, 6 and above give Error.
        auto type = priority >= 6   ? engine::LogType::Error
                    : priority == 5 ? engine::LogType::Warning
                                    : engine::LogType::Log;
        engine::Console::Write(type, text);
    } catch (...) {
        // Out of memory while logging a failure: nothing more can be done for this line.
    }
}

} // namespace runtime::IO
