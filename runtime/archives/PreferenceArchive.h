#pragma once

#include "engine/core/Task.h"
#include "engine/io/Files.h"
#include "runtime/archives/ArchiveTypes.h"
#include "runtime/archives/DataClient.h"
#include "runtime/async/AsyncLatch.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime {

/// Typed key-value pairs in "<name>.prefs" of the "Preferences" folder, in the record format of
/// DataClient. Reads come from memory. A change is applied to memory at once and written by a
/// background writer: in place when the record keeps its length, else appended with the old record
/// marked deleted; more than 20 appends, or damage found by a load, start a compaction that rewrites
/// the file from memory. The writer and a compaction asked for by a set start once the frame's posted
/// work has run, so the sets of one frame reach the file in one write.
///
/// On disk every writer and compaction is bracketed by "<name>.tmp", a whole copy of the file as it
/// was before; a load that finds the copy trusts it. Both files are only ever replaced whole (scratch
/// file, flush, rename): the writer applies its patches to the file's image in memory and replaces the
/// file with the result, which holds the same bytes an in-place patch would. So a crash at any point
/// leaves the old content or the new, never a mix.
///
/// Threads: everything runs on the main thread except the load, the writer, the rewrite and the
/// encoding of backup images, which run on workers and share only the pending writes (under a lock),
/// the compaction request count (atomic) and the files.
class PreferenceArchive final : public IPreferenceArchive,
                                public ILoadable,
                                public std::enable_shared_from_this<PreferenceArchive> {
public:
    using FileHandle = PreferenceFileHandle;

    /// A counter above this starts a compaction.
    static constexpr std::int32_t GarbageThreshold = 20;
    /// Largest file the archive reads, and largest compact image it lets its content grow to.
    static constexpr std::size_t MaxFileLength = 1048576;

    /// Sets the names and paths and creates the "Preferences" folder; reads nothing.
    explicit PreferenceArchive(std::string baseName);

    // IPreferenceArchive. Sets: main thread only; ArgumentError "Archive is Disposed!" after Dispose,
    // "The different type of Key <key> already exist." for a key stored with another type, and
    // "Value is too long." when the content would no longer fit a readable file.
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetBool(std::string_view key, bool value) override;
    /// Gets: the stored value or the default; FormatError "The value type of the key [<key>] is not
    /// matched." for a key stored with another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const override;
    bool GetBool(std::string_view key, bool defaultValue) const override;
    engine::Task<bool> WaitForCompletion() override;

    // IArchive
    std::string FilePath() const override { return m_filePath.string(); }
    std::string ArchiveName() const override { return m_archiveName; }
    std::string TempFilePath() const override { return m_tempPath.string(); }
    /// Replaces the whole content by that of an image; completes once the compaction that writes it
    /// has started. NotSupportedError "bytes is too large!=>{0}" for an image over 1 MiB.
    engine::Task<void> WriteAllAsync(Bytes data) override;
    /// The compact image of the current content.
    engine::Task<Bytes> ReadAllAsync() override;
    void Dispose() override;

    // ILoadable
    std::shared_ptr<void> LoadingOnBackground() override;
    void PostLoading(std::shared_ptr<void> result) override;

    std::string RootDir() const { return m_rootDir.string(); }
    bool IsDisposed() const noexcept { return m_isDisposed; }
    /// Where the main file's first damaged copy is set aside (later ones: ".1", ".2", ...).
    std::string CorruptFilePath() const { return m_corruptPath.string(); }
    /// Why the last writer or compaction failed; nullopt once one succeeds again.
    std::optional<std::string> LastWriteError() const { return m_lastWriteError; }
    /// Keys as they stand in memory.
    std::size_t Count() const noexcept { return _keyValues.size(); }
    /// Compactions finished so far (each rewrites the whole file).
    std::size_t CompactionCount() const noexcept { return m_compactions; }

    static FileHandle Bytes2FileHandle(std::span<const std::uint8_t> bytes) {
        return DataClient::Bytes2FileHandle(bytes);
    }
    /// An archive built and loaded outside the registry: loaded on a worker, installed on the caller's context.
    static engine::Task<std::shared_ptr<PreferenceArchive>> CreatePreferenceAsync(std::string archive);

private:
    using KeyValues = ValueMap;
    /// One pair of _keyValues as it stood, and the entry it was copied from.
    struct SnapshotEntry {
        std::string Key;
        runtime::Value Data;
        /// Main thread only: the entry stays where it is until the map is replaced (InstallHandle
        /// counts each replacement in m_mapGeneration) or the entry erased.
        runtime::Value* Live = nullptr;
    };
    /// Where a compaction put the record of a snapshot's entry.
    struct Placement {
        runtime::Value* Live = nullptr;
        std::int32_t Offset = 0;
        std::int32_t FormatLength = 0;
    };
    using Snapshot = std::vector<SnapshotEntry>;

    /// The pending writes in enqueue order; a newer write to the same slot (same offset and length)
    /// replaces the older one in constant time.
    class PendingActions {
    public:
        void Enqueue(DataAction action);
        std::vector<DataAction> TakeAll();
        void Clear();
        bool Empty() const noexcept { return m_live == 0; }

    private:
        std::vector<std::optional<DataAction>> m_actions;
        std::unordered_map<std::uint64_t, std::size_t> m_slots;
        std::size_t m_live = 0;
    };

    /// A compaction's result: where each entry of its snapshot went.
    struct Rewrite {
        std::vector<Placement> Placed;
        std::int32_t FileLength = 0;
    };

    struct Completion {
        AsyncLatch done;
        bool ok = true;
    };

    template <class T>
    void SetValue(std::string_view key, const T& value);
    template <class T>
    T GetValue(std::string_view key, const T& defaultValue) const;

    void Enqueue(DataAction action);
    bool HasPending();
    /// Starts the writer unless one runs.
    void Sync();
    /// Starts the writer once the work posted so far has run (the end of this frame's sets), so
    /// that the sets of one frame go to the file in one write.
    void SyncSoon();
    static engine::Task<void> SyncLoop(std::shared_ptr<PreferenceArchive> self);
    /// Worker: patches the file with the pending writes, bracketed by the temporary copy.
    void WriterTask();
    /// The compaction a set asks for: started once the work posted so far has run, so that the
    /// rest of the frame's sets are in its snapshot and the frame costs one rewrite.
    void GC();
    void StartCompaction();
    /// Starts the compaction once the work posted so far has run; at once when a writer or a
    /// compaction runs (each takes the request up itself) or there is no context to post to.
    void StartCompactionSoon();
    /// Posts `run` to `context` with `*posted` set until the post goes, run or dropped unrun; a
    /// dropped post also leaves the file to be rewritten when `rewriteIfDropped`.
    void PostOnce(engine::DispatchContext& context, bool PreferenceArchive::*posted, bool rewriteIfDropped,
                  void (*run)(const std::shared_ptr<PreferenceArchive>&));
    static engine::Task<void> CompactionLoop(std::shared_ptr<PreferenceArchive> self);
    /// Worker: writes the snapshot as a compact file, bracketed by the temporary copy.
    Rewrite RewriteTask(Snapshot snapshot);
    /// Main thread, under the list lock: moves the keys to their rewritten records and places the
    /// writes made during the rewrite after it; true when writes are pending afterwards.
    bool HandleAdditiveActions(const Rewrite& rewritten, std::int32_t& offset);
    /// The pairs of _keyValues, unordered: the copy is all the caller's thread pays.
    Snapshot TakeSnapshot();
    /// Oldest record first, as a reader of the file expects (a worker sorts).
    static void SortInFileOrder(Snapshot& snapshot);
    void InstallHandle(FileHandle&& handle);
    void Complete(bool ok);
    void Failed(const char* what, const std::exception& error);
    /// Worker: moves an unusable file out of the way (and logs it) so it is never silently overwritten.
    void SetAside(const std::filesystem::path& file, const std::string& reason);
    /// Worker: copies a damaged file's whole image aside before its damaged records can be dropped,
    /// or, when the copy fails, keeps the main file as it is (m_damageKept).
    void KeepDamaged(const std::filesystem::path& source, const Bytes& image, std::int32_t offset);
    void Check(const engine::FileResult& result) const;

    engine::FileSystem* m_fs;
    std::string m_archiveName;
    std::filesystem::path m_rootDir;
    std::filesystem::path m_filePath;
    std::filesystem::path m_tempPath;
    std::filesystem::path m_corruptPath;

    KeyValues _keyValues;
    std::uint64_t m_mapGeneration = 0; ///< times _keyValues was replaced whole
    std::mutex m_pendingMutex;
    PendingActions _pendingActions; ///< guarded by m_pendingMutex
    std::int32_t _position = 0;
    std::int32_t _garbageCounter = 0;
    std::int64_t m_liveBytes = 0; ///< the size of a compact image of _keyValues
    bool _syncing = false;
    bool m_syncPosted = false; ///< a SyncSoon waits to run: a wait for completion waits for it too
    /// A compaction waits to start: its snapshot will hold every set made meanwhile, so those sets
    /// queue no writes; a wait for completion waits for it too.
    bool m_compactionPosted = false;
    std::atomic<std::int32_t> _gcRequiredCount{0};
    bool _gcRunning = false;
    /// A writer or compaction failed: the next change rewrites the whole file from memory.
    bool m_rewriteNeeded = false;
    /// Why the main file is kept as the load found it: damaged, with no copy of its damaged records
    /// aside, so no writer or compaction may drop them. Set by the load, read by the writers after it.
    std::optional<std::string> m_damageKept;
    std::shared_ptr<Completion> _taskSource;
    std::optional<std::string> m_lastWriteError;
    std::size_t m_compactions = 0;
    bool m_isDisposed = false;
};

} // namespace runtime
