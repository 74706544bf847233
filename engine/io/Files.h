#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

/// Outcome of a file operation: expected failures (missing folder, disk full) are values, never throws.
/// A caller acts on it, or casts it to void with a comment saying why a failure changes nothing.
struct [[nodiscard]] FileResult {
    bool ok = true;
    std::string error; ///< what failed, for the log; empty on success

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const noexcept { return ok; }
};

/// The file layer everything that touches the disk goes through, so tests can swap in a fake.
/// Implementations are safe to call from any thread.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The whole file, or nothing when it is missing or cannot be read.
    virtual std::optional<Bytes> ReadAll(const std::filesystem::path& path) = 0;
    /// Creates or truncates the file, writes every byte and flushes it to the device before returning.
    virtual FileResult WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) = 0;
    /// Writes bytes at offset in an existing or new file (growing it as needed), then flushes.
    virtual FileResult WriteAt(const std::filesystem::path& path, std::uint64_t offset,
                               std::span<const std::uint8_t> bytes) = 0;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    /// Removes a file or an empty folder. A path that does not exist is no error.
    virtual FileResult Remove(const std::filesystem::path& path) = 0;
    /// Moves a file, atomically replacing an existing target.
    virtual FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual FileResult CreateDirectories(const std::filesystem::path& path) = 0;
    /// Names (not paths) of the entries of a folder, sorted; nothing when it is not a folder.
    virtual std::optional<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) = 0;
    virtual std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) = 0;
    /// Flushes a folder's entries (names created or renamed in it) to the device.
    virtual FileResult SyncDirectory(const std::filesystem::path& path) = 0;

    /// The process-wide file layer: the innermost ScopedFileSystemOverride, else the real disk.
    static FileSystem& Default();
    /// The real disk, whatever is overridden.
    static FileSystem& Posix();
};

/// Makes another file layer the default for its lifetime (tests). Overrides nest; destroy in reverse order.
class ScopedFileSystemOverride {
public:
    explicit ScopedFileSystemOverride(FileSystem& fileSystem) noexcept;
    ~ScopedFileSystemOverride();
    ScopedFileSystemOverride(const ScopedFileSystemOverride&) = delete;
    ScopedFileSystemOverride& operator=(const ScopedFileSystemOverride&) = delete;

private:
    FileSystem* m_previous;
};

/// Replaces the file so that after a crash at any moment it holds either its old or its new content:
/// writes a sibling scratch file, flushes it, renames it over the target and flushes the folder.
/// The folder must exist. On failure the scratch file is removed when possible and the target is untouched
/// (except when only the final folder flush failed: the new content is then in place but maybe not durable).
/// When the file already holds exactly these bytes and its latest write did not fail, nothing is written.
/// Each outcome is kept in SaveFailures: a failure until a later write of the same file succeeds.
FileResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           FileSystem& fileSystem = FileSystem::Default());
FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                           FileSystem& fileSystem = FileSystem::Default());

/// True for the names WriteFileAtomic gives its scratch files (left behind only by a crash).
bool IsAtomicScratchName(std::string_view fileName);
/// A new scratch name beside `path`, of the kind WriteFileAtomic writes (and RemoveStaleScratchFiles
/// clears), for a writer that must rename several files only once all are whole.
std::filesystem::path AtomicScratchPath(const std::filesystem::path& path);

/// Removes the scratch files that processes killed in the middle of a WriteFileAtomic left in `folder`
/// and the folders below it: every scratch file not made by this process. Call it only while holding
/// the folder's lock (DataFolderLock), when no other process can be writing there. Returns how many.
int RemoveStaleScratchFiles(const std::filesystem::path& folder, FileSystem& fileSystem = FileSystem::Default());

/// How many set-aside copies of one damaged file are kept: the oldest goes when a new one would pass this.
inline constexpr int MaxSetAsideCopies = 5;

/// The name for a new set-aside copy of the damaged `file`: "<file>.corrupt" the first time, then
/// "<file>.corrupt.1", "<file>.corrupt.2", ... so no copy replaces another. When all MaxSetAsideCopies
/// names are taken the oldest copy is dropped and the others move down one name, freeing the last.
std::filesystem::path FreeSetAsidePath(const std::filesystem::path& file,
                                       FileSystem& fileSystem = FileSystem::Default());

/// Moves the damaged `file` (or a folder in its place) to FreeSetAsidePath and flushes its folder.
/// `aside` says where it went; on failure the file stays where it was.
struct SetAsideResult {
    FileResult result;
    std::filesystem::path aside;
};
SetAsideResult MoveAside(const std::filesystem::path& file, FileSystem& fileSystem = FileSystem::Default());

/// A file layer that hands every operation to another one (borrowed; it must outlive this one): the
/// base of test doubles that change a few operations and pass the rest through.
class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner) noexcept : m_inner(inner) {}

    std::optional<Bytes> ReadAll(const std::filesystem::path& path) override { return m_inner.ReadAll(path); }
    FileResult WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override {
        return m_inner.WriteAll(path, bytes);
    }
    FileResult WriteAt(const std::filesystem::path& path, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) override {
        return m_inner.WriteAt(path, offset, bytes);
    }
    bool Exists(const std::filesystem::path& path) override { return m_inner.Exists(path); }
    FileResult Remove(const std::filesystem::path& path) override { return m_inner.Remove(path); }
    FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return m_inner.Rename(from, to);
    }
    FileResult CreateDirectories(const std::filesystem::path& path) override { return m_inner.CreateDirectories(path); }
    std::optional<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override {
        return m_inner.ListDirectory(path);
    }
    std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) override { return m_inner.FileSize(path); }
    FileResult SyncDirectory(const std::filesystem::path& path) override { return m_inner.SyncDirectory(path); }

    FileSystem& Inner() noexcept { return m_inner; }

private:
    FileSystem& m_inner;
};

/// Files and folders kept in memory; paths are compared after lexical normalisation. The root "/" exists.
class MemoryFileSystem final : public FileSystem {
public:
    std::optional<Bytes> ReadAll(const std::filesystem::path& path) override;
    FileResult WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
    FileResult WriteAt(const std::filesystem::path& path, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) override;
    bool Exists(const std::filesystem::path& path) override;
    FileResult Remove(const std::filesystem::path& path) override;
    FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    FileResult CreateDirectories(const std::filesystem::path& path) override;
    std::optional<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override;
    std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) override;
    FileResult SyncDirectory(const std::filesystem::path& path) override;

private:
    static std::string Key(const std::filesystem::path& path);
    bool ParentExists(const std::string& key) const;
    /// Success when `key` may hold a file: not a folder, and its folder exists.
    FileResult CanWriteFile(const std::string& key) const;

    std::mutex m_mutex;
    std::map<std::string, Bytes> m_files;
    std::set<std::string> m_dirs{"/"};
};

/// A test double for slow storage over another file layer (borrowed; it must outlive this one): every
/// operation first takes `perOperation` of real time on the calling thread, and a write as much again
/// for its flush.
class SlowFileSystem final : public FileSystem {
public:
    SlowFileSystem(FileSystem& inner, std::chrono::microseconds perOperation) noexcept
        : m_inner(inner), m_delay(perOperation) {}

    std::optional<Bytes> ReadAll(const std::filesystem::path& path) override;
    FileResult WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
    FileResult WriteAt(const std::filesystem::path& path, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) override;
    bool Exists(const std::filesystem::path& path) override;
    FileResult Remove(const std::filesystem::path& path) override;
    FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    FileResult CreateDirectories(const std::filesystem::path& path) override;
    std::optional<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override;
    std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) override;
    FileResult SyncDirectory(const std::filesystem::path& path) override;

private:
    void Wait(int times = 1) const;

    FileSystem& m_inner;
    std::chrono::microseconds m_delay;
};

/// A test double over another file layer (in memory by default) that fails on request or "crashes":
/// after a budget of units (one per byte written, one per other changing operation) is spent, the operation
/// that crosses it does only the part the budget allows (a write keeps its first bytes, exactly as a torn
/// write would) and every later operation fails, reads included, until Reboot().
/// Enumerate cut points with: run once uncut, read UnitsUsed(), then for each n in [0, units] CrashAfter(n).
class FaultyFileSystem final : public FileSystem {
public:
    enum class Op { Read, Write, WriteAt, Exists, Remove, Rename, CreateDirectories, List, Size, SyncDirectory };

    FaultyFileSystem();
    explicit FaultyFileSystem(std::unique_ptr<FileSystem> inner);

    std::optional<Bytes> ReadAll(const std::filesystem::path& path) override;
    FileResult WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) override;
    FileResult WriteAt(const std::filesystem::path& path, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) override;
    bool Exists(const std::filesystem::path& path) override;
    FileResult Remove(const std::filesystem::path& path) override;
    FileResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    FileResult CreateDirectories(const std::filesystem::path& path) override;
    std::optional<std::vector<std::string>> ListDirectory(const std::filesystem::path& path) override;
    std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) override;
    FileResult SyncDirectory(const std::filesystem::path& path) override;

    /// Crash once `units` more units have been spent.
    void CrashAfter(std::uint64_t units);
    /// The next `count` operations of this kind whose path contains `pathFragment` fail without effect.
    void FailNext(Op op, int count = 1, std::string pathFragment = {});
    /// Forgets the crash and pending failures; the stored files stay as the crash left them.
    void Reboot();

    bool IsCrashed() const;
    /// Units spent since construction or the last ResetCounters().
    std::uint64_t UnitsUsed() const;
    void ResetCounters();
    /// One line per operation, such as "write /d/a.txt 5" or "rename /d/x /d/y" (failed ones end in " failed").
    std::vector<std::string> Log() const;

    /// The underlying store, for setting up and inspecting files around the faults.
    FileSystem& Inner() { return *m_inner; }

private:
    struct Failure {
        Op op;
        int count;
        std::string fragment;
    };

    /// Decides the fate of one operation: how many units it may spend (all of `units`, fewer when the crash
    /// comes inside it), or nothing when it must fail outright.
    std::optional<std::uint64_t> Admit(Op op, const std::string& paths, std::uint64_t units, std::string& line);
    void Record(std::string line);
    /// A read-only operation: spends nothing, yields nothing when refused.
    template <class Query>
    auto GatedQuery(Op op, const std::string& paths, Query query) -> decltype(query());
    /// A write of `size` bytes: `write(kept)` writes the first `kept` of them, fewer when the crash comes inside.
    template <class Write>
    FileResult GatedWrite(Op op, const std::string& paths, std::size_t size, const std::string& detail, Write write);
    /// Any other change: one unit, all or nothing.
    template <class Change>
    FileResult GatedChange(Op op, const std::string& paths, Change change);

    std::unique_ptr<FileSystem> m_inner;
    mutable std::mutex m_mutex;
    std::optional<std::uint64_t> m_budget;
    bool m_crashed = false;
    std::uint64_t m_used = 0;
    std::vector<Failure> m_failures;
    std::vector<std::string> m_log;
};

} // namespace engine
