/*
 * Makes sure a data folder exists, locks it against a second game and proves that new files can be
 * written there. Take goes through its checks in order and leaves through Refuse at the first that
 * fails. The checks of the path come before anything is made on disk, and the lock comes before
 * the write probe, so a game that finds the folder in use writes no probe file.
 */
#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

/// The first part of `folder` that exists and is not a folder, if any.
fs::path FileInTheWay(const fs::path& folder) {
    fs::path part;
    for (const auto& name : folder) {
        part /= name;
        std::error_code ec;
        auto status = fs::status(part, ec);
        // Nothing can exist below a missing part, so the search ends. A part that cannot be
        // examined ends it too; creating the folder then brings out the error.
        if (ec || !fs::exists(status)) {
            return {};
        }
        if (!fs::is_directory(status)) {
            return part;
        }
    }
    return {};
}

// Always returns null, so a caller can fill in the refusal and leave in one statement.
std::unique_ptr<DataFolderLock> Refuse(DataFolderRefusal& refusal, std::string reason, bool inUse = false) {
    refusal.inUse = inUse;
    refusal.reason = std::move(reason);
    return nullptr;
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const fs::path& folder, DataFolderRefusal& refusal,
                                                     std::size_t longestPath) {
    std::error_code ec;
    const fs::path path = fs::absolute(folder, ec).lexically_normal();
    if (ec || folder.empty()) {
        return Refuse(refusal, "it is not a usable path");
    }
    if (path.native().size() > longestPath) {
        return Refuse(refusal, "its path is too long (" + std::to_string(path.native().size()) +
                                   " bytes; every file of the folder can be written only under a path of at most " +
                                   std::to_string(longestPath) + " bytes)");
    }
    if (fs::path file = FileInTheWay(path); !file.empty()) {
        return Refuse(refusal,
                      file == path ? "it is a file, not a folder" : file.string() + " is a file, not a folder");
    }
    fs::create_directories(path, ec);
    if (ec) {
        return Refuse(refusal, "it cannot be created: " + ec.message());
    }

    const fs::path lockFile = path / LockFileName;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Refuse(refusal,
                      "the game cannot write into it (" + lockFile.filename().string() + ": " + ErrnoText(errno) + ")");
    }
    // LOCK_NB makes the call fail at once instead of waiting for the other game to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Refuse(refusal, "another game is using it", true);
        }
        return Refuse(refusal, "it cannot be locked: " + ErrnoText(error));
    }
    // From here the object owns the descriptor: a refusal after the probe destroys it, which also
    // gives up the lock.
    std::unique_ptr<DataFolderLock> lock(new DataFolderLock(path, fd));

    // The lock file may be left from an earlier run: writing a new file is what every save needs.
    const fs::path probe = path / (std::string(LockFileName) + ".probe-" + std::to_string(::getpid()));
    const int probeFd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int probeError = probeFd < 0 ? errno : 0;
    if (probeFd >= 0) {
        const char byte = 0;
        if (::write(probeFd, &byte, 1) != 1) {
            probeError = errno != 0 ? errno : EIO;
        }
        // Some file systems report a failed write only on close. An earlier error is kept, as it
        // is nearer the cause.
        if (::close(probeFd) != 0 && probeError == 0) {
            probeError = errno;
        }
        ::unlink(probe.c_str());
    }
    if (probeError != 0) {
        return Refuse(refusal, "the game cannot write into it: " + ErrnoText(probeError));
    }
    return lock;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd); // releases the lock
    }
}

} // namespace engine
