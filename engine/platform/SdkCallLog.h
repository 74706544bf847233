#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the SDK stand-ins are handed, one JSON object a line, in "sdk_calls.jsonl" of the data folder:
/// {"seq":n,"utc_ms":t,"sdk":"...","call":"...", the call's fields}. `seq` goes on across runs.
///
/// One writer thread appends each line with a single write and syncs the file each second, on pause
/// and on quit; callers only queue (the queue is bounded: a full queue drops the new line and warns).
/// A torn last line left by a crash is cut off at the next open, with a warning. A line that would take
/// the file past RotateBytes first moves it to OlderFile ("sdk_calls.jsonl.1", replacing the one
/// before) and starts a new file: at most two files are kept. Safe from any thread.
class SdkCallLog {
public:
    static constexpr std::string_view FileName = "sdk_calls.jsonl";
    static constexpr std::size_t MaxQueued = 4096;
    static constexpr std::uint64_t RotateBytes = 4 * 1024 * 1024;

    /// Queues one line; `fields` (an object) follow "sdk" and "call" in their order.
    static void Record(std::string_view sdk, std::string_view call, nlohmann::ordered_json fields = {});
    /// The same with the fields made by `fields` on the writer thread, so a busy caller only
    /// queues: `fields` must own everything it reads.
    static void Record(std::string_view sdk, std::string_view call, std::function<nlohmann::ordered_json()> fields);
    /// Asks the writer to sync soon (pause, quit); never waits.
    static void RequestSync();
    /// Blocks until everything queued so far is written and synced (tests, and the end of the process).
    static void WaitIdle();

    /// "sha256:" + the first 16 hex digits of the text's SHA-256: how tokens appear in the log.
    static std::string TokenDigest(std::string_view token);
    /// The first 6 characters of a token + "…": how tokens appear in log lines.
    static std::string TokenPreview(std::string_view token);

    /// The whole lines of a log file, parsed (a torn or unreadable line is skipped).
    static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file);
    /// The lines of the older file (the log before its last rotation), then those of `file`.
    static std::vector<nlohmann::ordered_json> ReadLinesWithOlder(const std::filesystem::path& file);
    /// Where the file goes when it is rotated: the name + ".1".
    static std::filesystem::path OlderFile(const std::filesystem::path& file);
    /// The file in the current data folder.
    static std::filesystem::path CurrentFile();
    static std::size_t DroppedCount();

    /// Replaces the sync (fsync) the writer calls on the file and its folder, to make it fail (tests);
    /// nullptr restores it.
    static void SetSyncForTests(int (*sync)(int fd));
    /// Another size to rotate at (tests); 0 restores RotateBytes.
    static void SetRotateBytesForTests(std::uint64_t bytes);
};

} // namespace engine
