#pragma once

#include "engine/core/Task.h"
#include "game/foundation/levels/GamePart.h"

#include <filesystem>
#include <optional>
#include <shared_mutex>
#include <string>

namespace game {

/// The legacy level store: "_part{0}.save" files of a hundred levels each in the data folder, read
/// once to move their progress into the current records. Reads and writes run on worker tasks and
/// hold BinaryLock (shared for reads), so a write never overlaps a read; deletion takes no lock.
/// The awaits resume on the awaiting context.
class BinaryStore {
public:
    static constexpr int PartSize = 100;

    static constexpr int GetPart(int level) noexcept { return level / PartSize; }
    /// DataPaths::DataFolderPath() / "_part{p}.save".
    static std::filesystem::path PartPath(int part);
    static std::shared_mutex& BinaryLock();

    /// Nothing when the part's file does not exist; otherwise Load of its path.
    static engine::Task<std::optional<GamePart>> DeSerializeAsync(int part);
    /// Reads and decodes the file on a worker; a missing, unreadable or rejected file is logged and
    /// gives nothing. Never throws.
    static engine::Task<std::optional<GamePart>> Load(std::string path);
    /// Writes a part to its file without waiting.
    static void SerializeAsync(const std::optional<GamePart>& gamePart);
    /// Fire and forget: writes on a worker, failures logged.
    static void Save(GamePart gamePart, std::string path);
    /// Deletes the part's file if it exists; raises runtime::FileError when it cannot.
    static void DeletePart(int part);
};

} // namespace game
