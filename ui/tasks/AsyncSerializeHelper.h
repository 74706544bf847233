#pragma once

#include "engine/core/Task.h"
#include "ui/tasks/JsonHelper.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::ui {

/// The file of one string record the background saves write (and the conversion-event store shares):
/// the 17-byte stream header, a string record (type 6, object id 1, the UTF-8 length in 7-bit groups, the
/// bytes) and the end record 11.
namespace StringRecordFile {
std::vector<std::uint8_t> Encode(std::string_view text);
/// The text of a file of exactly that shape, or nothing: any other record, a length longer than five
/// groups or than the file, trailing bytes or text that is not UTF-8 are refused.
std::optional<std::string> Decode(std::span<const std::uint8_t> bytes);
} // namespace StringRecordFile

/// Lists of plain records kept in files under the persistent data folder, written and read on worker
/// tasks so the main thread never waits for the disk. Continuations resume on the calling context.
class AsyncSerializeHelper {
public:
    /// Starts saving `data` (nothing when absent) as "path" under the data folder and returns at once.
    template <typename T>
    static void SerializeAsync(const std::vector<T>* data, std::string_view path) {
        if (data == nullptr) {
            return;
        }
        auto full = DataFile(path);
        if (!full) {
            LogRefusedName(path);
            return;
        }
        Save(JsonHelper::ToJson(*data), *full);
    }

    /// The list stored as "path": absent when there is no such file. Fails (the task ends with the
    /// error) when the file holds no text or a text that is not a wrapper object.
    template <typename T>
    static engine::Task<std::optional<std::vector<T>>> DeSerializeAsync(std::string path) {
        auto full = DataFile(path);
        if (!full) {
            LogRefusedName(path);
            co_return std::nullopt;
        }
        if (!FileExists(*full)) {
            co_return std::nullopt;
        }
        std::optional<std::string> text = co_await Load(*full);
        if (!text) {
            throw std::invalid_argument("no text in " + path);
        }
        co_return JsonHelper::FromJson<T>(*text);
    }

    /// Writes `content` in the string-record layout at `filePath` in the background; returns at once.
    static void Save(std::string content, std::filesystem::path filePath);
    /// The same save, awaitable: true when the file holds `content` (or a later save's) afterwards.
    /// Saves of one file never overlap and a save started later never loses to an earlier one.
    static engine::Task<bool> SaveAsync(std::string content, std::filesystem::path filePath);
    /// The stored text, or absent when the file cannot be read or is not of the layout.
    static engine::Task<std::optional<std::string>> Load(std::filesystem::path filePath);

    /// `name` under the data folder when it is a plain relative name (no root, no "..", not empty).
    static std::optional<std::filesystem::path> DataFile(std::string_view name);

private:
    static bool FileExists(const std::filesystem::path& path);
    static void LogRefusedName(std::string_view name);
};

} // namespace game::ui
