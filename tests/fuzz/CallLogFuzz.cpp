// libFuzzer target for the call log "sdk_calls.jsonl" as found in the data folder: its writer's open
// (the torn tail cut off, the next seq found in the last line that reads) and --export-replay's
// reading of it. Whatever the file holds, the next line lands whole after the file's whole lines,
// numbered after the last one that reads; the export reads without a crash and its dump reads back.
// Seeds: tests/fuzz/corpus/calllog.
#include "analytics/game/ReplayDump.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/SdkCallLog.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::ConsoleCapture* quiet = new engine::ConsoleCapture(true);
    quiet->Clear();
    // A new folder for each input: the writer opens (and reads) a folder's file once.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bubble-calllog-fuzz-" + std::to_string(::getpid()));
    static const bool cleaned = std::atexit([] { std::filesystem::remove_all(root); }) == 0;
    (void)cleaned;
    static int run = 0;
    const std::filesystem::path folder = root / std::to_string(run++);
    std::filesystem::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder / engine::SdkCallLog::FileName;
    std::ofstream(file, std::ios::binary) << text;

    const game::ImportData exported = game::ImportData::FromCallLog(file);
    std::string error;
    if (!game::ImportData::Parse("{\"event_list\":" + exported.DumpText() + "}", error)) {
        std::abort(); // what the export writes, the replay reads
    }

    engine::SdkCallLog::Record("fuzz", "after");
    engine::SdkCallLog::WaitIdle();
    const std::string after = ReadText(file);
    const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    if (after.compare(0, whole, text, 0, whole) != 0 || after.size() <= whole || after.back() != '\n') {
        std::abort(); // the whole lines stay, and the new one follows them whole
    }
    // Numbered after the last whole line that reads.
    std::vector<std::string> lines;
    for (std::size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        lines.push_back(text.substr(begin, end - begin));
    }
    std::uint64_t expected = 1;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const auto last = nlohmann::json::parse(*it, nullptr, false);
        if (last.is_object() && last.contains("seq") && last["seq"].is_number_unsigned()) {
            expected = last["seq"].get<std::uint64_t>() + 1;
            break;
        }
    }
    const auto line = nlohmann::json::parse(after.substr(whole), nullptr, false);
    if (!line.is_object() || line.value("call", "") != "after" || line.value("seq", std::uint64_t{0}) != expected) {
        std::abort();
    }
    std::filesystem::remove_all(folder);
    engine::SaveFailures::Clear();
    engine::Application::SetPersistentDataPath({});
    return 0;
}
