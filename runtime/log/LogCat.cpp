/*
 * Delivers finished log lines to two outputs: the Android system log through a native library, and
 * the developer console through a threaded event and the overlay's LogCache. Both paths end in
 * LogHandler::Call, so its listeners get a line after the output did, on the thread that logged.
 */
#include "runtime/log/LogCat.h"

#include "engine/core/ProcessState.h"
#include "engine/platform/AndroidBridge.h"
#include "runtime/log/LogCache.h"
#include "runtime/log/LoggerPrinter.h"

#include <exception>

namespace runtime::IO {

namespace {

/// The one call into the native library; throws engine::NativeLibraryException when it is missing.
void NativePrintln(std::int32_t priority, const std::string& tag, const std::string& message) {
    engine::NativeLibraries::Call<LogCat::AndroidPrintln>(LogCat::LibraryName, LogCat::EntryName, priority, tag.c_str(),
                                                          message.c_str());
}

} // namespace

LogHandler::Event& LogHandler::LogMessageReceived() noexcept {
    static engine::ProcessState<Event> event{"runtime::IO::LogHandler::LogMessageReceived"};
    return *event;
}

void LogHandler::Call(std::int32_t priority, std::string_view tag, std::string_view message) {
    auto& event = LogMessageReceived();
    if (!event.Empty()) {
        event.Raise(priority, tag, message);
    }
}

void LogCat::Println(std::int32_t priority, std::string_view tag, std::string_view message) {
    // Copied so the native side gets NUL-terminated texts.
    std::string tagText(tag);
    std::string messageText(message);
    // A failing native call must not stop the caller: either handler prints the line raw with the
    // reason, and control goes on to LogHandler.
    try {
        NativePrintln(priority, tagText, messageText);
    } catch (const std::exception& e) {
        PrintRaw(priority, tag, message, e.what());
    } catch (...) {
        PrintRaw(priority, tag, message, "unknown error");
    }
    LogHandler::Call(priority, tag, message);
}

VirtualLogCat::Event& VirtualLogCat::OnMessageReceivedThreaded() noexcept {
    static engine::ProcessState<Event> event{"runtime::IO::VirtualLogCat::OnMessageReceivedThreaded"};
    return *event;
}

void VirtualLogCat::Log(std::int32_t priority, std::string_view tag, std::string_view message,
                        const std::optional<std::string>& stackTrace) {
    auto& threaded = OnMessageReceivedThreaded();
    if (!threaded.Empty()) {
        threaded.Raise(priority, tag, message, stackTrace);
    }
    // Without a stack trace LogCache captures one itself, so the event above may carry none while
    // the stored entry has one. While capture is on, a priority outside 2 to 7 throws here and
    // LogHandler is not reached.
    devtools::LogCache::PushLog(priority, tag, message, stackTrace);
    LogHandler::Call(priority, tag, message);
}

} // namespace runtime::IO
