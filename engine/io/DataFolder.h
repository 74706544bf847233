#pragma once

#include <climits>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Why a data folder was refused.
struct DataFolderRefusal {
    bool inUse = false; ///< another game holds the folder's lock; otherwise the folder cannot be used
    std::string reason; ///< for the player: what is wrong with the folder
};

/// One game's hold on its persistent data folder: the folder is created when missing, checked to take
/// the files the game writes, and locked (flock on a lock file) against a second game for the lifetime
/// of this object, so two games never overwrite each other's progress.
class DataFolderLock {
public:
    /// The lock file inside the folder. It stays after the game ends: removing it would let a game that
    /// is opening it now lock a file nobody else sees.
    static constexpr std::string_view LockFileName = ".lock";

    /// The longest folder path that leaves the system's path limit room for the game's own names
    /// below it ("Preferences/backup_preference.prefs" and its scratch names).
    static constexpr std::size_t LongestPath = PATH_MAX - 1 - 128;

    /// Takes the folder, or returns nullptr with the refusal filled in. Uses the real disk.
    /// `longestPath`: the longest absolute folder path under which every file the game keeps there can
    /// be written; a longer one is refused before anything is made, as it would fail every save.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, DataFolderRefusal& refusal,
                                                std::size_t longestPath = LongestPath);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Path() const noexcept { return m_path; }

private:
    DataFolderLock(std::filesystem::path path, int fd) noexcept : m_path(std::move(path)), m_fd(fd) {}

    std::filesystem::path m_path;
    int m_fd;
};

} // namespace engine
