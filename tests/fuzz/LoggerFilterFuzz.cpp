// libFuzzer target for the log watcher's "LoggerFilter" text, a remote resource: any text arms the
// watcher or is refused with a logged reason, never a crash, and the lines its patterns catch go only
// to files directly in the data folder, under the names the watcher gives them. The first byte turns
// the device's log capture on or off; the rest is the filter. Seeds: tests/fuzz/corpus/loggerfilter.
#include "devtools/logwatch/LoggerWatcher.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "runtime/log/LogCat.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

/// A folder of this process's own, made for each input and removed after it.
std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() / ("bubble-loggerfilter-fuzz-" + std::to_string(::getpid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    if (size == 0) {
        return 0;
    }
    using devtools::LoggerWatcher;
    engine::Application::SetIdentifier("com.bubble.shooter");
    engine::Application::SetVersion("1.0.0");
    std::filesystem::create_directories(Folder());
    engine::Application::SetPersistentDataPath(Folder());
    const std::string filter(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool capture = data[0] % 2 == 1;
    const bool armed = LoggerWatcher::Initialize(filter, capture);
    if (armed != LoggerWatcher::Armed() || LoggerWatcher::Started() != (armed && capture)) {
        std::abort();
    }
    if (!armed && !quiet->Contains(engine::LogType::Error, "LoggerWatcher: ")) {
        std::abort(); // a refusal says why
    }
    if (LoggerWatcher::Started()) {
        // Lines made of the filter's own text too, so that its patterns find something to match.
        LoggerWatcher::LogConsoleMessage("NullReferenceException: " + filter, "at A.B()\nat C.D()", 4);
        LoggerWatcher::LogConsoleMessage(filter, "", 3);
        runtime::IO::LogHandler::Call(5, "Net", filter);
        runtime::IO::LogHandler::Call(7, "Ads", "FATAL EXCEPTION: main");
    }
    LoggerWatcher::Reset();
    const std::string main = LoggerWatcher::MainFileName();
    const std::string library = LoggerWatcher::LibraryFileName("");
    const std::string libraryPrefix = library.substr(0, library.size() - 4); // without ".txt"
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (name != main && name.rfind(libraryPrefix, 0) != 0)) {
            std::abort();
        }
    }
    std::filesystem::remove_all(Folder());
    engine::Application::SetPersistentDataPath({});
    return 0;
}
