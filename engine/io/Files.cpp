/*
 * Implements the FileSystem interface on POSIX calls, in memory, and as two wrappers that add
 * delays or injected failures, and builds crash-tolerant saving on top of it. WriteFileAtomic
 * writes a scratch file beside the target, renames it over the target and flushes the folder, then
 * reports the outcome to SaveFailures. RemoveStaleScratchFiles clears scratch files left by other
 * processes, and MoveAside renames a damaged file out of the way. Default() gives the file system
 * in force, which a ScopedFileSystemOverride can replace for a while.
 */
#include "engine/io/Files.h"

#include "engine/io/SaveFailures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <system_error>
#include <thread>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Null means that no override is in force and Default() gives the POSIX file system. Not owned.
std::atomic<FileSystem*> g_override{nullptr};

// Takes the error number as a value: building the message allocates, which could change errno.
FileResult Errno(std::string_view what, const fs::path& path, int error) {
    return FileResult::Failure(std::string(what) + " " + path.string() + ": " +
                               std::error_code(error, std::generic_category()).message());
}

FileResult ErrorCode(std::string_view what, const fs::path& path, const std::error_code& ec) {
    return FileResult::Failure(std::string(what) + " " + path.string() + ": " + ec.message());
}

/// Closes a descriptor once; a failing close after writing is reported, since it can mean lost data.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : m_fd(fd) {}
    ~Descriptor() {
        // A failure of this close goes unreported, so code that has written calls Close() itself
        // before it claims success.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const noexcept { return m_fd; }
    int Close() noexcept {
        // The member is cleared before closing, so the destructor does not close the number a
        // second time. By then it could belong to a file opened by another thread.
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

/// Writes everything at offset (or at the current position when offset is negative), retrying short writes.
int WriteFully(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    // Bytes written so far. With offset 100 and 30 bytes done, the next pwrite goes to 130; plain
    // write moves the file position by itself.
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = offset < 0
                        ? ::write(fd, bytes.data() + done, bytes.size() - done)
                        : ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            // A signal came before any byte was written, so the same piece is tried again.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates the file when missing. `flags` decides what happens to old content: WriteAll passes
// O_TRUNC, WriteAt passes nothing and so keeps the bytes around its range. Success is returned
// only after write, fsync and close have all succeeded; a failure on the way can leave the file
// partly written.
FileResult WriteSynced(const fs::path& path, std::span<const std::uint8_t> bytes, int flags, off_t offset) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644));
    if (fd.Get() < 0) {
        return Errno("cannot open", path, errno);
    }
    if (int error = WriteFully(fd.Get(), bytes, offset)) {
        return Errno("cannot write", path, error);
    }
    if (::fsync(fd.Get()) != 0) {
        return Errno("cannot flush", path, errno);
    }
    if (int error = fd.Close()) {
        return Errno("cannot close", path, error);
    }
    return FileResult::Success();
}

// Holds no state of its own, so the one shared instance needs no lock.
class PosixFileSystem final : public FileSystem {
public:
    std::optional<Bytes> ReadAll(const fs::path& path) override {
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.Get() < 0) {
            return std::nullopt;
        }
        struct stat info {};
        // Asks the open descriptor and not the path, so the check and the reading concern the same
        // file. A folder can be opened for reading and is turned away here.
        if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        Bytes bytes;
        // The size only saves reallocations. The loop reads until the end of the file, so one that
        // grows or shrinks meanwhile is still read as it is found.
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        std::uint8_t buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return std::nullopt;
            }
            if (n == 0) {
                return bytes;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }

    FileResult WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) override {
        // The negative offset selects plain write, which starts at the beginning of the freshly
        // opened file.
        return WriteSynced(path, bytes, O_TRUNC, -1);
    }

    FileResult WriteAt(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        // Half the range of off_t leaves room for the sum of offset and bytes done in WriteFully,
        // which must not overflow.
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max() / 2)) {
            return FileResult::Failure("offset out of range for " + path.string());
        }
        return WriteSynced(path, bytes, 0, static_cast<off_t>(offset));
    }

    bool Exists(const fs::path& path) override {
        std::error_code ec;
        // A path that cannot be examined counts as missing.
        return fs::exists(path, ec);
    }

    FileResult Remove(const fs::path& path) override {
        std::error_code ec;
        // Removing something that is not there sets no error and so counts as success. An empty
        // folder is removed as well; one with entries is an error.
        fs::remove(path, ec);
        return ec ? ErrorCode("cannot remove", path, ec) : FileResult::Success();
    }

    FileResult Rename(const fs::path& from, const fs::path& to) override {
        // An existing target is replaced in one step, which WriteFileAtomic depends on. Both paths
        // must be on the same file system.
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return FileResult::Failure("cannot rename " + from.string() + " to " + to.string() + ": " +
                                       std::error_code(errno, std::generic_category()).message());
        }
        return FileResult::Success();
    }

    FileResult CreateDirectories(const fs::path& path) override {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec) {
            return ErrorCode("cannot create folder", path, ec);
        }
        return fs::is_directory(path, ec) ? FileResult::Success()
                                          : FileResult::Failure("not a folder: " + path.string());
    }

    std::optional<std::vector<std::string>> ListDirectory(const fs::path& path) override {
        std::error_code ec;
        fs::directory_iterator it(path, ec);
        if (ec) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) {
                return std::nullopt;
            }
            names.push_back(it->path().filename().string());
        }
        // A failing increment turns the iterator into the end iterator, so the loop stops before
        // its own check can run. Without this test a partial listing would pass for a complete
        // one.
        if (ec) {
            return std::nullopt;
        }
        // The system gives entries in no particular order; sorted, the listing is the same on each
        // call and matches the one of MemoryFileSystem.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<std::uint64_t> FileSize(const fs::path& path) override {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            return std::nullopt;
        }
        auto size = fs::file_size(path, ec);
        if (ec) {
            return std::nullopt;
        }
        return size;
    }

    FileResult SyncDirectory(const fs::path& path) override {
        // An empty path stands for the current folder, as it is the parent path of a bare file
        // name.
        Descriptor fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() < 0) {
            return Errno("cannot open folder", path, errno);
        }
        // Some file systems cannot flush a folder (EINVAL): their entries are then as durable as they get.
        if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
            return Errno("cannot flush folder", path, errno);
        }
        return FileResult::Success();
    }
};

// Shared by the code that makes scratch names and the code that recognises them; the two must
// agree, or left-over files would never be cleared.
constexpr std::string_view ScratchMarker = ".partial-";

} // namespace

// Built on first use, so it is also ready for code that runs while other statics are still being
// set up.
FileSystem& FileSystem::Posix() {
    static PosixFileSystem posix;
    return posix;
}

// Looked up on each call. A reference obtained earlier keeps pointing at the file system that was
// in force then.
FileSystem& FileSystem::Default() {
    FileSystem* current = g_override.load(std::memory_order_acquire);
    return current != nullptr ? *current : Posix();
}

// Remembers what it replaces and the destructor puts that back, so overrides can nest but must end
// in reverse order. The given file system must outlive the override.
ScopedFileSystemOverride::ScopedFileSystemOverride(FileSystem& fileSystem) noexcept
    : m_previous(g_override.exchange(&fileSystem, std::memory_order_acq_rel)) {}

ScopedFileSystemOverride::~ScopedFileSystemOverride() { g_override.store(m_previous, std::memory_order_release); }

bool IsAtomicScratchName(std::string_view fileName) { return fileName.find(ScratchMarker) != std::string_view::npos; }

fs::path AtomicScratchPath(const fs::path& path) {
    static std::atomic<std::uint64_t> counter{0};
    // A name of its own per write, so two writers of one target never share a scratch file.
    fs::path scratch = path;
    // For "save.json" and process 1234 the first name is "save.json.partial-1234-0". The text is
    // appended to the file name, which keeps the scratch file in the target's folder and so lets
    // the rename work. Relaxed order is enough, since only the uniqueness of the number matters.
    scratch += std::string(ScratchMarker) + std::to_string(::getpid()) + "-" +
               std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    return scratch;
}

namespace {
// Walks the tree below `folder` and returns how many scratch files it removed. A folder that
// cannot be listed counts as 0. The depth limit also ends a walk that runs in circles through
// links.
int RemoveStaleScratchFilesIn(const fs::path& folder, FileSystem& fileSystem, const std::string& ours, int depth) {
    auto names = fileSystem.ListDirectory(folder);
    if (!names || depth > 8) {
        return 0;
    }
    int removed = 0;
    for (const auto& name : *names) {
        const fs::path entry = folder / name;
        const auto marker = name.find(ScratchMarker);
        if (marker == std::string::npos) {
            // The listing does not tell files from folders, so each other name is tried as a
            // folder; for a plain file the listing fails and adds 0.
            removed += RemoveStaleScratchFilesIn(entry, fileSystem, ours, depth + 1);
        } else if (name.compare(marker + ScratchMarker.size(), ours.size(), ours) != 0 && fileSystem.Remove(entry)) {
            ++removed;
        }
    }
    return removed;
}
} // namespace

int RemoveStaleScratchFiles(const fs::path& folder, FileSystem& fileSystem) {
    // This process's scratch names start with its pid and a dash; a write in flight keeps its own.
    const std::string ours = std::to_string(::getpid()) + "-";
    // A removal that fails is simply not counted, so the result can be lower than the number of
    // stale files found.
    const int removed = RemoveStaleScratchFilesIn(folder, fileSystem, ours, 0);
    if (removed > 0) {
        // A removal that does not reach the device brings back a scratch file, which no load reads.
        (void)fileSystem.SyncDirectory(folder);
    }
    return removed;
}

namespace {
// Index 0 of "a.json" is "a.json.corrupt", index 1 is "a.json.corrupt.1".
fs::path SetAsideName(const fs::path& file, int index) {
    fs::path name = file;
    name += index == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(index);
    return name;
}
} // namespace

// Returns a name without reserving it: the caller has to move its file there before asking again.
// When no name is free, the call itself deletes the oldest copy and renames the others.
fs::path FreeSetAsidePath(const fs::path& file, FileSystem& fileSystem) {
    for (int index = 0; index < MaxSetAsideCopies; ++index) {
        if (!fileSystem.Exists(SetAsideName(file, index))) {
            return SetAsideName(file, index);
        }
    }
    // Every name is taken: the oldest copy ("<file>.corrupt") goes, the rest move down one name.
    const fs::path oldest = SetAsideName(file, 0);
    // Remove fails on a folder with entries. The fallback works on the real disk directly, past
    // the interface, so it is limited to the POSIX file system; with another one it could delete
    // real files.
    if (!fileSystem.Remove(oldest) && &fileSystem == &FileSystem::Posix()) {
        std::error_code ignored; // a folder set aside in its time
        fs::remove_all(oldest, ignored);
    }
    // Goes upwards so that each target has just been freed: ".corrupt.1" moves to ".corrupt", then
    // ".corrupt.2" to ".corrupt.1", until the last name is free. The other direction would
    // overwrite copies.
    for (int index = 1; index < MaxSetAsideCopies; ++index) {
        // A copy that cannot move down keeps its name: the name freed last is the free one, and no
        // later move replaces that copy.
        if (!fileSystem.Rename(SetAsideName(file, index), SetAsideName(file, index - 1))) {
            return SetAsideName(file, index - 1);
        }
    }
    return SetAsideName(file, MaxSetAsideCopies - 1);
}

// `aside` is filled in even when the rename fails, so `result` has to be checked before the file
// is looked for there.
SetAsideResult MoveAside(const fs::path& file, FileSystem& fileSystem) {
    SetAsideResult moved{FileResult::Success(), FreeSetAsidePath(file, fileSystem)};
    moved.result = fileSystem.Rename(file, moved.aside);
    if (moved.result) {
        // Moved either way: should the new name not reach the device, a crash brings the damaged file
        // back under its own name, where the next load sets it aside again.
        (void)fileSystem.SyncDirectory(file.has_parent_path() ? file.parent_path() : fs::path("."));
    }
    return moved;
}

namespace {
FileResult WriteFileAtomicUnrecorded(const fs::path& path, std::span<const std::uint8_t> bytes,
                                     FileSystem& fileSystem) {
    // Turns away a path such as "saves/", which ends in a separator and names no file.
    if (!path.has_filename()) {
        return FileResult::Failure("not a file path: " + path.string());
    }
    // A save that changes nothing costs two flushes on the main thread's way: the file already holds
    // these bytes, put there by a write that reached the disk (one whose folder flush failed is still
    // outstanding and is written again).
    if (!SaveFailures::Outstanding(path)) {
        // The four-iterator form of std::equal compares the lengths too, so a file that is only a
        // beginning of the new bytes does not match. A file that cannot be read is simply written.
        if (const std::optional<Bytes> current = fileSystem.ReadAll(path);
            current && std::equal(current->begin(), current->end(), bytes.begin(), bytes.end())) {
            return FileResult::Success();
        }
    }
    // Writing to another name leaves the old file whole until the rename; a crash before that
    // costs only the new bytes.
    const fs::path scratch = AtomicScratchPath(path);
    fs::path folder = path.parent_path();

    // A scratch file that cannot be removed is no harm: no load reads it, and the next start clears it.
    if (auto written = fileSystem.WriteAll(scratch, bytes); !written) {
        (void)fileSystem.Remove(scratch);
        return written;
    }
    // Must come after WriteAll, which on the real disk has flushed the bytes by now. Renamed
    // earlier, the target could point at content that never reached the device.
    if (auto renamed = fileSystem.Rename(scratch, path); !renamed) {
        (void)fileSystem.Remove(scratch);
        return renamed;
    }
    // Makes the rename itself durable. When this fails the target already shows the new bytes, yet
    // the write counts as failed.
    return fileSystem.SyncDirectory(folder.empty() ? fs::path(".") : folder);
}
} // namespace

FileResult WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, FileSystem& fileSystem) {
    // Every file a run writes reaches the record of failed saves, so its end tells the truth.
    FileResult result = WriteFileAtomicUnrecorded(path, bytes, fileSystem);
    if (result) {
        SaveFailures::Saved(path);
    } else {
        SaveFailures::Failed(path, result.error);
    }
    return result;
}

// Writes the characters as they are, with no terminator or line end added, and views the text
// without copying it.
FileResult WriteFileAtomic(const fs::path& path, std::string_view text, FileSystem& fileSystem) {
    return WriteFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        fileSystem);
}

// ---------------------------------------------------------------------------------------------------------
// MemoryFileSystem

std::string MemoryFileSystem::Key(const fs::path& path) {
    // Gives one spelling per path, as the maps compare plain strings: "saves/../a.txt" and
    // "/a.txt" both become "/a.txt", "dir/" becomes "/dir", and an empty path the root "/".
    fs::path normal = path.lexically_normal();
    std::string key = normal.generic_string();
    if (key.empty() || key[0] != '/') {
        key = "/" + key;
    }
    while (key.size() > 1 && key.back() == '/') {
        key.pop_back();
    }
    return key;
}

// Expects a string made by Key(), which has at least one slash. For "/a/b" the parent is "/a"; for
// "/a" the slash is at 0 and the parent is the root.
bool MemoryFileSystem::ParentExists(const std::string& key) const {
    auto slash = key.rfind('/');
    std::string parent = slash == 0 ? "/" : key.substr(0, slash);
    return m_dirs.count(parent) != 0;
}

// Takes no lock; the write methods call it with m_mutex held. It refuses a missing parent folder,
// as opening a real file would.
FileResult MemoryFileSystem::CanWriteFile(const std::string& key) const {
    if (m_dirs.count(key) != 0) {
        return FileResult::Failure("is a folder: " + key);
    }
    if (!ParentExists(key)) {
        return FileResult::Failure("no such folder for " + key);
    }
    return FileResult::Success();
}

std::optional<Bytes> MemoryFileSystem::ReadAll(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    auto it = m_files.find(Key(path));
    if (it == m_files.end()) {
        return std::nullopt;
    }
    // A copy made under the lock, so later writes do not touch what the caller holds.
    return it->second;
}

FileResult MemoryFileSystem::WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    if (auto writable = CanWriteFile(key); !writable) {
        return writable;
    }
    m_files[key].assign(bytes.begin(), bytes.end());
    return FileResult::Success();
}

FileResult MemoryFileSystem::WriteAt(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    if (auto writable = CanWriteFile(key); !writable) {
        return writable;
    }
    // The limit is 4 GiB (4294967296). The whole file is held in memory, so a huge offset would
    // otherwise allocate everything before it.
    if (offset > (std::uint64_t{1} << 32)) {
        return FileResult::Failure("offset out of range for " + key);
    }
    Bytes& file = m_files[key];
    // Writing 2 bytes at offset 5 of a 3-byte file gives end 7: the file grows to 7 bytes and
    // bytes 3 and 4 become zero, like a gap in a real file. A write inside the file leaves its
    // size and the rest alone.
    std::size_t end = static_cast<std::size_t>(offset) + bytes.size();
    if (file.size() < end) {
        file.resize(end);
    }
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return FileResult::Success();
}

bool MemoryFileSystem::Exists(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    return m_files.count(key) != 0 || m_dirs.count(key) != 0;
}

FileResult MemoryFileSystem::Remove(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    if (m_files.erase(key) != 0) {
        return FileResult::Success();
    }
    if (m_dirs.count(key) != 0) {
        // The closing slash keeps "/ab" from passing for an entry of "/a". Keys with the same
        // prefix lie together in sorted order, so looking at the first one not below the prefix is
        // enough to tell whether the folder has entries.
        std::string prefix = key == "/" ? key : key + "/";
        auto file = m_files.lower_bound(prefix);
        auto dir = m_dirs.lower_bound(prefix);
        bool hasFiles = file != m_files.end() && file->first.compare(0, prefix.size(), prefix) == 0;
        bool hasDirs = dir != m_dirs.end() && dir->compare(0, prefix.size(), prefix) == 0;
        if (key == "/" || hasFiles || hasDirs) {
            return FileResult::Failure("folder not empty: " + key);
        }
        m_dirs.erase(key);
    }
    // Also reached when nothing had that name, which is success on the real disk too.
    return FileResult::Success();
}

FileResult MemoryFileSystem::Rename(const fs::path& from, const fs::path& to) {
    std::lock_guard lock(m_mutex);
    std::string source = Key(from);
    std::string target = Key(to);
    // Only files are looked up, so renaming a folder fails here. The checks all come before the
    // move, so a refused rename changes nothing.
    auto it = m_files.find(source);
    if (it == m_files.end()) {
        return FileResult::Failure("no such file: " + source);
    }
    if (m_dirs.count(target) != 0 || !ParentExists(target)) {
        return FileResult::Failure("cannot rename to " + target);
    }
    if (source == target) {
        return FileResult::Success();
    }
    // The bytes are taken out before the entry is erased, since erasing destroys them. A file
    // already at the target is replaced.
    Bytes bytes = std::move(it->second);
    m_files.erase(it);
    m_files[target] = std::move(bytes);
    return FileResult::Success();
}

FileResult MemoryFileSystem::CreateDirectories(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    // Adds one level per round: for "/a/b" first "/a", then, with no slash left, "/a/b" itself. If
    // a file blocks the way, the levels made before it stay.
    for (std::size_t slash = key.find('/', 1);; slash = key.find('/', slash + 1)) {
        std::string part = slash == std::string::npos ? key : key.substr(0, slash);
        if (m_files.count(part) != 0) {
            return FileResult::Failure("not a folder: " + part);
        }
        m_dirs.insert(part);
        if (slash == std::string::npos) {
            break;
        }
    }
    return FileResult::Success();
}

std::optional<std::vector<std::string>> MemoryFileSystem::ListDirectory(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    if (m_dirs.count(key) == 0) {
        return std::nullopt;
    }
    std::string prefix = key == "/" ? key : key + "/";
    std::vector<std::string> names;
    // Accepts direct children only. With the prefix "/a/", "/a/b" gives "b", while "/a/b/c" has a
    // further slash and is skipped. The size test leaves out the root, whose own key equals its
    // prefix.
    auto child = [&](const std::string& entry) {
        if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
            entry.find('/', prefix.size()) == std::string::npos) {
            names.push_back(entry.substr(prefix.size()));
        }
    };
    for (auto& [name, bytes] : m_files) {
        child(name);
    }
    for (auto& dir : m_dirs) {
        child(dir);
    }
    // Files and folders were gathered one after the other; sorting merges them into one order.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::uint64_t> MemoryFileSystem::FileSize(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    auto it = m_files.find(Key(path));
    if (it == m_files.end()) {
        return std::nullopt;
    }
    return it->second.size();
}

// There is nothing to flush in memory; the call only fails for a missing folder, as opening one on
// the real disk would.
FileResult MemoryFileSystem::SyncDirectory(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    std::string key = Key(path);
    return m_dirs.count(key) != 0 ? FileResult::Success() : FileResult::Failure("no such folder: " + key);
}

// ---------------------------------------------------------------------------------------------------------
// SlowFileSystem

void SlowFileSystem::Wait(int times) const { std::this_thread::sleep_for(m_delay * times); }

// As in the other methods of this class, the calling thread sleeps first, then the call goes on
// unchanged. No lock is taken here, so calls from several threads wait side by side.
std::optional<Bytes> SlowFileSystem::ReadAll(const fs::path& path) {
    Wait();
    return m_inner.ReadAll(path);
}

FileResult SlowFileSystem::WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // A write waits twice the set delay, whatever its size: with 5 ms it sleeps 10 ms.
    Wait(2);
    return m_inner.WriteAll(path, bytes);
}

FileResult SlowFileSystem::WriteAt(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    Wait(2);
    return m_inner.WriteAt(path, offset, bytes);
}

bool SlowFileSystem::Exists(const fs::path& path) {
    Wait();
    return m_inner.Exists(path);
}

FileResult SlowFileSystem::Remove(const fs::path& path) {
    Wait();
    return m_inner.Remove(path);
}

FileResult SlowFileSystem::Rename(const fs::path& from, const fs::path& to) {
    Wait();
    return m_inner.Rename(from, to);
}

FileResult SlowFileSystem::CreateDirectories(const fs::path& path) {
    Wait();
    return m_inner.CreateDirectories(path);
}

std::optional<std::vector<std::string>> SlowFileSystem::ListDirectory(const fs::path& path) {
    Wait();
    return m_inner.ListDirectory(path);
}

std::optional<std::uint64_t> SlowFileSystem::FileSize(const fs::path& path) {
    Wait();
    return m_inner.FileSize(path);
}

FileResult SlowFileSystem::SyncDirectory(const fs::path& path) {
    Wait();
    return m_inner.SyncDirectory(path);
}

// ---------------------------------------------------------------------------------------------------------
// FaultyFileSystem

namespace {
// These words open the lines of the log, so changing one changes what readers of Log() see.
const char* OpName(FaultyFileSystem::Op op) {
    switch (op) {
    case FaultyFileSystem::Op::Read: return "read";
    case FaultyFileSystem::Op::Write: return "write";
    case FaultyFileSystem::Op::WriteAt: return "writeAt";
    case FaultyFileSystem::Op::Exists: return "exists";
    case FaultyFileSystem::Op::Remove: return "remove";
    case FaultyFileSystem::Op::Rename: return "rename";
    case FaultyFileSystem::Op::CreateDirectories: return "mkdir";
    case FaultyFileSystem::Op::List: return "list";
    case FaultyFileSystem::Op::Size: return "size";
    case FaultyFileSystem::Op::SyncDirectory: return "syncdir";
    }
    return "?";
}

// The text is what tells a simulated crash from a single injected failure in the results of writes
// and changes.
const FileResult Crashed = FileResult::Failure("crashed");
const FileResult Injected = FileResult::Failure("injected failure");
} // namespace

FaultyFileSystem::FaultyFileSystem() : FaultyFileSystem(std::make_unique<MemoryFileSystem>()) {}

FaultyFileSystem::FaultyFileSystem(std::unique_ptr<FileSystem> inner) : m_inner(std::move(inner)) {}

// Decides whether an operation may run and how much of it. No value means refused; a number is the
// units granted, which can be fewer than asked for. `line` is filled in either way for the caller
// to log. Callers hold m_mutex.
std::optional<std::uint64_t> FaultyFileSystem::Admit(Op op, const std::string& paths, std::uint64_t units,
                                                     std::string& line) {
    line = std::string(OpName(op)) + " " + paths;
    // Tested before the queued failures, so operations after a crash do not use any of them up.
    if (m_crashed) {
        line += " crashed";
        return std::nullopt;
    }
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (it->op == op && paths.find(it->fragment) != std::string::npos) {
            // With a count of 2, two matching operations fail and the second removes the entry.
            // The iterator is not used after the erase, as the method returns. A failed operation
            // spends no budget.
            if (--it->count <= 0) {
                m_failures.erase(it);
            }
            line += " failed";
            return std::nullopt;
        }
    }
    std::uint64_t allowed = units;
    if (m_budget) {
        // With 5 units left and 9 asked for, 5 are granted and the crash follows. Asking for
        // exactly what is left also crashes, although all of it is granted.
        allowed = std::min(units, *m_budget);
        *m_budget -= allowed;
        // The process dies once the budget is gone; the operation that spent the last unit never returns.
        if (units > 0 && *m_budget == 0) {
            m_crashed = true;
        }
    }
    // Counted without a budget too, so a first run can measure how many units a task takes before
    // later runs crash it at chosen points.
    m_used += allowed;
    return allowed;
}

void FaultyFileSystem::Record(std::string line) { m_log.push_back(std::move(line)); }

// Asks for 0 units: a query spends no budget and cannot set off a crash, but it fails after one.
// The query must return an optional, since refusal is nullopt. It runs under the lock, so the log
// order is the order of execution.
template <class Query>
auto FaultyFileSystem::GatedQuery(Op op, const std::string& paths, Query query) -> decltype(query()) {
    std::lock_guard lock(m_mutex);
    std::string line;
    bool admitted = Admit(op, paths, 0, line).has_value();
    Record(line);
    if (!admitted) {
        return std::nullopt;
    }
    return query();
}

// Runs a write that may be cut short. `write` receives the number of bytes it may keep, and the
// caller learns of a cut only as a crash.
template <class Write>
FileResult FaultyFileSystem::GatedWrite(Op op, const std::string& paths, std::size_t size, const std::string& detail,
                                        Write write) {
    std::lock_guard lock(m_mutex);
    std::string line;
    // One unit to create or truncate the file, then one per byte.
    auto allowed = Admit(op, paths, 1 + size, line);
    if (!allowed) {
        Record(line);
        return m_crashed ? Crashed : Injected;
    }
    line += detail;
    if (*allowed == 0) {
        Record(line + " crashed");
        return Crashed;
    }
    // With 4 units left, a write of 10 bytes asks for 11 and is granted 4: one for the file and 3
    // bytes. The log then says "crashed after 3". With exactly 11 left all bytes arrive, yet the
    // call still reports a crash.
    auto result = write(static_cast<std::size_t>(*allowed - 1));
    if (m_crashed) {
        Record(line + " crashed after " + std::to_string(*allowed - 1));
        return Crashed;
    }
    Record(result ? line : line + " failed");
    return result;
}

// For operations that happen whole or not at all, at a cost of one unit.
template <class Change>
FileResult FaultyFileSystem::GatedChange(Op op, const std::string& paths, Change change) {
    std::lock_guard lock(m_mutex);
    std::string line;
    auto allowed = Admit(op, paths, 1, line);
    if (!allowed || *allowed == 0) {
        Record(line);
        return m_crashed ? Crashed : Injected;
    }
    auto result = change();
    Record(result ? line : line + " failed");
    // The change that spent the last unit has taken place although the caller is told of a crash,
    // so recovery code meets both outcomes of a rename.
    return m_crashed ? Crashed : result;
}

std::optional<Bytes> FaultyFileSystem::ReadAll(const fs::path& path) {
    return GatedQuery(Op::Read, path.string(), [&] { return m_inner->ReadAll(path); });
}

FileResult FaultyFileSystem::WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // Only the first `kept` bytes are passed on, which leaves a torn file behind. `kept` cannot
    // exceed the size, because at most one unit more than the size is granted.
    return GatedWrite(Op::Write, path.string(), bytes.size(), " " + std::to_string(bytes.size()),
                      [&](std::size_t kept) { return m_inner->WriteAll(path, bytes.first(kept)); });
}

FileResult FaultyFileSystem::WriteAt(const fs::path& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // When cut short, the file keeps its older bytes after the part that was written.
    return GatedWrite(Op::WriteAt, path.string(), bytes.size(),
                      " @" + std::to_string(offset) + " " + std::to_string(bytes.size()),
                      [&](std::size_t kept) { return m_inner->WriteAt(path, offset, bytes.first(kept)); });
}

// Written out instead of using GatedQuery, since a bool has no empty value. A refused check reads
// as "does not exist".
bool FaultyFileSystem::Exists(const fs::path& path) {
    std::lock_guard lock(m_mutex);
    std::string line;
    bool admitted = Admit(Op::Exists, path.string(), 0, line).has_value();
    Record(line);
    return admitted && m_inner->Exists(path);
}

FileResult FaultyFileSystem::Remove(const fs::path& path) {
    return GatedChange(Op::Remove, path.string(), [&] { return m_inner->Remove(path); });
}

FileResult FaultyFileSystem::Rename(const fs::path& from, const fs::path& to) {
    // Both paths go into one string, so a fragment given to FailNext can match the source or the
    // target.
    return GatedChange(Op::Rename, from.string() + " " + to.string(), [&] { return m_inner->Rename(from, to); });
}

FileResult FaultyFileSystem::CreateDirectories(const fs::path& path) {
    return GatedChange(Op::CreateDirectories, path.string(), [&] { return m_inner->CreateDirectories(path); });
}

std::optional<std::vector<std::string>> FaultyFileSystem::ListDirectory(const fs::path& path) {
    return GatedQuery(Op::List, path.string(), [&] { return m_inner->ListDirectory(path); });
}

std::optional<std::uint64_t> FaultyFileSystem::FileSize(const fs::path& path) {
    return GatedQuery(Op::Size, path.string(), [&] { return m_inner->FileSize(path); });
}

FileResult FaultyFileSystem::SyncDirectory(const fs::path& path) {
    return GatedChange(Op::SyncDirectory, path.string(), [&] { return m_inner->SyncDirectory(path); });
}

// Counts from this call on and replaces an earlier budget. Zero means crashed at once; any other
// number also ends a crash that was in force.
void FaultyFileSystem::CrashAfter(std::uint64_t units) {
    std::lock_guard lock(m_mutex);
    m_budget = units;
    m_crashed = units == 0;
}

// Adds to the failures already waiting; when several match an operation, the one added first is
// used. An empty fragment matches every path.
void FaultyFileSystem::FailNext(Op op, int count, std::string pathFragment) {
    std::lock_guard lock(m_mutex);
    m_failures.push_back({op, count, std::move(pathFragment)});
}

// Keeps the inner file system with whatever the crash left in it, so that recovery can be tried on
// it. The log and the used units stay as well, until ResetCounters.
void FaultyFileSystem::Reboot() {
    std::lock_guard lock(m_mutex);
    m_budget.reset();
    m_crashed = false;
    m_failures.clear();
}

bool FaultyFileSystem::IsCrashed() const {
    std::lock_guard lock(m_mutex);
    return m_crashed;
}

std::uint64_t FaultyFileSystem::UnitsUsed() const {
    std::lock_guard lock(m_mutex);
    return m_used;
}

// Leaves the budget, the crash and the waiting failures as they are.
void FaultyFileSystem::ResetCounters() {
    std::lock_guard lock(m_mutex);
    m_used = 0;
    m_log.clear();
}

// Returns a copy, which later operations do not change.
std::vector<std::string> FaultyFileSystem::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

} // namespace engine
