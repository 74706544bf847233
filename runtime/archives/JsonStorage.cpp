/*
 * Maps a storage key to a path under the persistent data folder and does the file work for the
 * record kept there. Reading tells three outcomes apart: a missing file gives nullopt, an
 * unreadable one throws, and anything else comes back as undecoded text. Write and set-aside
 * errors come back as results and end in the log.
 */
#include "runtime/archives/JsonStorage.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "runtime/core/K.h"

#include <stdexcept>

namespace Kelvra {

namespace StorageExtension {

std::filesystem::path StoragePath(std::string_view key) {
    // The key must be relative: operator/ drops the folder when its right side is absolute.
    return engine::Application::persistentDataPath() / std::filesystem::path(std::string(key));
}

bool Exists(std::string_view key) { return engine::FileSystem::Default().Exists(StoragePath(key)); }

} // namespace StorageExtension

namespace detail {

std::optional<std::string> ReadStorageText(std::string_view key) {
    auto path = StorageExtension::StoragePath(key);
    engine::FileSystem& files = engine::FileSystem::Default();
    // Checked before reading, so a missing file is not reported as a save failure.
    if (!files.Exists(path)) {
        return std::nullopt;
    }
    auto bytes = files.ReadAll(path);
    if (!bytes) {
        // Nothing may overwrite what could not be read: the run has not kept this record.
        engine::SaveFailures::Failed(path, "it cannot be read");
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(bytes->begin(), bytes->end());
}

void SetAsideStorage(std::string_view key, const std::string& why) {
    auto path = StorageExtension::StoragePath(key);
    // A failed move only changes the log line, so the caller can still start a new record.
    const auto moved = engine::MoveAside(path, engine::FileSystem::Default());
    engine::Console::LogError(path.string() + " is damaged (" + why + "); a new record starts; " +
                              (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                            : "it could not be set aside: " + moved.result.error));
}

void WriteStorageText(std::string_view key, const std::string& text) {
    auto path = StorageExtension::StoragePath(key);
    engine::FileSystem& files = engine::FileSystem::Default();
    // A key such as "a/b.json" needs folder "a" first. If that fails, the write is skipped and
    // result carries the folder's error to the report below.
    engine::FileResult result = files.CreateDirectories(path.parent_path());
    if (result) {
        result = engine::WriteFileAtomic(path, std::string_view(text), files);
    }
    if (!result) {
        engine::Console::LogError("cannot write " + path.string() + ": " + result.error);
        engine::SaveFailures::Failed(path, result.error);
    } else {
        engine::SaveFailures::Saved(path);
    }
}

void LogDebug(const std::string& line) { K::Log(line, LogLevel::Debug); }

void LogNew() { K::Log("Load : New", LogLevel::Debug); }

} // namespace detail

} // namespace Kelvra
