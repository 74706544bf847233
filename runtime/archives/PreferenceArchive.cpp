#include "runtime/archives/PreferenceArchive.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Dispatch.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/SaveFailures.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/async/RuntimeChecker.h"

#include <fmt/format.h>

#include <algorithm>

namespace runtime {

namespace {

/// Marks the record of `key` at `offset` as deleted in place.
DataAction DeleteMarker(std::string key, std::int32_t offset, std::int32_t formatLength) {
    DataAction marker;
    marker.Delete = true;
    marker.Offset = offset;
    marker.Data = DataClient::ToDeleteBytes(formatLength);
    marker.Key = std::move(key);
    return marker;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Pending writes

void PreferenceArchive::PendingActions::Enqueue(DataAction action) {
    const std::uint64_t slot = static_cast<std::uint64_t>(static_cast<std::uint32_t>(action.Offset)) << 32 |
                               static_cast<std::uint32_t>(action.Data.size());
    if (auto found = m_slots.find(slot); found != m_slots.end()) {
        m_actions[found->second].reset();
        --m_live;
        found->second = m_actions.size();
    } else {
        m_slots.emplace(slot, m_actions.size());
    }
    m_actions.emplace_back(std::move(action));
    ++m_live;
}

std::vector<DataAction> PreferenceArchive::PendingActions::TakeAll() {
    std::vector<DataAction> taken;
    taken.reserve(m_live);
    for (auto& action : m_actions) {
        if (action) {
            taken.push_back(std::move(*action));
        }
    }
    Clear();
    return taken;
}

void PreferenceArchive::PendingActions::Clear() {
    m_actions.clear();
    m_slots.clear();
    m_live = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Construction, sets and gets

PreferenceArchive::PreferenceArchive(std::string baseName)
    : m_fs(&engine::FileSystem::Default()), m_archiveName(baseName + ".prefs"),
      m_rootDir(engine::Application::persistentDataPath() / "Preferences"), m_filePath(m_rootDir / m_archiveName),
      m_tempPath(m_rootDir / (baseName + ".tmp")), m_corruptPath(m_rootDir / (m_archiveName + ".corrupt")) {
    (void)m_fs->CreateDirectories(m_rootDir); // made again by each write, which fails without it
}

void PreferenceArchive::SetInt(std::string_view key, std::int32_t value) { SetValue<std::int32_t>(key, value); }
void PreferenceArchive::SetLong(std::string_view key, std::int64_t value) { SetValue<std::int64_t>(key, value); }
void PreferenceArchive::SetBool(std::string_view key, bool value) { SetValue<bool>(key, value); }

std::int32_t PreferenceArchive::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return GetValue<std::int32_t>(key, defaultValue);
}
std::int64_t PreferenceArchive::GetLong(std::string_view key, std::int64_t defaultValue) const {
    return GetValue<std::int64_t>(key, defaultValue);
}
bool PreferenceArchive::GetBool(std::string_view key, bool defaultValue) const {
    return GetValue<bool>(key, defaultValue);
}

template <class T>
T PreferenceArchive::GetValue(std::string_view key, const T& defaultValue) const {
    auto found = _keyValues.find(key);
    if (found == _keyValues.end()) {
        return defaultValue;
    }
    if (found->second.TypeId != DataClient::GetDataCoder<T>().GetTypeId()) {
        throw FormatError("The value type of the key [" + std::string(key) + "] is not matched.");
    }
    return std::get<T>(found->second.Data);
}

template <class T>
void PreferenceArchive::SetValue(std::string_view key, const T& value) {
    RuntimeChecker::CheckMainThread();
    if (m_isDisposed) {
        throw ArgumentError("Archive is Disposed!");
    }
    const auto& coder = DataClient::GetDataCoder<T>();
    const std::uint8_t typeId = coder.GetTypeId();
    auto found = _keyValues.find(key);
    const bool present = found != _keyValues.end();
    if (present) {
        if (found->second.TypeId != typeId) {
            throw ArgumentError("The different type of Key " + std::string(key) + " already exist.");
        }
        if (coder.ValueEquals(std::get<T>(found->second.Data), value)) {
            return;
        }
    }
    Bytes record = DataClient::ToBytes<T>(key, value);
    const auto length = static_cast<std::int32_t>(record.size());
    const std::int32_t oldOffset = present ? found->second.Offset : 0;
    const std::int32_t oldFormatLength = present ? found->second.FormatLength : 0;
    // Never let the content outgrow what a load accepts: such a file would be unreadable.
    const std::int64_t liveBytes = m_liveBytes + length - (present ? oldFormatLength + 4 : 0);
    if (liveBytes > static_cast<std::int64_t>(MaxFileLength)) {
        throw ArgumentError("Value is too long.");
    }
    m_liveBytes = liveBytes;

    Value entry;
    entry.TypeId = typeId;
    entry.Offset = oldOffset;
    entry.FormatLength = oldFormatLength;
    entry.Data = value;
    const bool appended = !present || length != oldFormatLength + 4;
    // A compaction waiting to start writes the whole content from memory: nothing is queued for it,
    // and what it writes adds no record to clean up. (A running one merges what is queued.)
    const bool queued = !m_compactionPosted || _gcRunning;
    if (appended) {
        entry.Offset = _position; // orders the record for a compaction's snapshot
        entry.FormatLength = length - 4;
        _position += length;
        if (queued) {
            ++_garbageCounter;
        }
    }
    if (queued) {
        if (appended && present && !_gcRunning) {
            Enqueue(DeleteMarker(std::string(key), oldOffset, oldFormatLength));
        }
        DataAction write;
        write.Offset = entry.Offset;
        write.Data = std::move(record);
        write.Key = std::string(key);
        write.Value = entry.Data;
        write.TypeId = typeId;
        Enqueue(std::move(write));
    }
    if (present) {
        found->second = std::move(entry);
    } else {
        _keyValues.emplace(std::string(key), std::move(entry));
    }

    if (_gcRunning || m_compactionPosted) {
        return; // the merge after the rewrite, or the snapshot of the compaction to come, places the write
    }
    if (m_rewriteNeeded) {
        StartCompactionSoon();
    } else if (_garbageCounter <= GarbageThreshold) {
        SyncSoon();
    } else {
        _garbageCounter = 0;
        GC();
    }
}

void PreferenceArchive::Enqueue(DataAction action) {
    std::lock_guard lock(m_pendingMutex);
    _pendingActions.Enqueue(std::move(action));
}

bool PreferenceArchive::HasPending() {
    std::lock_guard lock(m_pendingMutex);
    return !_pendingActions.Empty();
}

void PreferenceArchive::Check(const engine::FileResult& result) const {
    if (!result) {
        throw FileError(result.error);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Writer

void PreferenceArchive::Sync() {
    if (_syncing) {
        return; // the running writer takes the new writes too
    }
    _syncing = true;
    engine::Forget(SyncLoop(shared_from_this()));
}

void PreferenceArchive::SyncSoon() {
    if (_syncing || m_syncPosted) {
        return; // the running writer, or the one about to start, takes the new writes too
    }
    engine::DispatchContext* context = engine::DispatchContext::Current();
    if (context == nullptr) {
        Sync();
        return;
    }
    // A queue torn down before it runs the post (an engine ending) must not leave the archive
    // believing a writer is on its way: the flag is cleared when the post goes, run or not.
    PostOnce(*context, &PreferenceArchive::m_syncPosted, false, [](const std::shared_ptr<PreferenceArchive>& self) {
        if (self->_syncing || self->_gcRunning || self->m_compactionPosted) {
            return; // a writer or a compaction started meanwhile, or one about to start, takes the pending writes
        }
        if (self->HasPending()) {
            self->Sync();
        } else {
            self->Complete(!self->m_rewriteNeeded);
        }
    });
}

engine::Task<void> PreferenceArchive::SyncLoop(std::shared_ptr<PreferenceArchive> self) {
    while (true) {
        try {
            auto write = [raw = self.get()] { raw->WriterTask(); };
            co_await engine::RunOnPool(std::move(write));
        } catch (const std::exception& e) {
            self->_syncing = false;
            self->Failed("write", e);
            co_return;
        }
        self->_syncing = false;
        self->m_lastWriteError.reset();
        engine::SaveFailures::Saved(self->m_filePath);
        if (self->_gcRequiredCount.load() != 0) {
            self->StartCompaction();
            co_return;
        }
        if (!self->HasPending()) {
            self->Complete(true);
            co_return;
        }
        self->_syncing = true;
    }
}

void PreferenceArchive::WriterTask() {
    if (m_damageKept) {
        throw FileError(*m_damageKept);
    }
    // The folder may have been removed under a running game; one not made fails the writes below.
    (void)m_fs->CreateDirectories(m_rootDir);
    std::optional<Bytes> image = m_fs->ReadAll(m_filePath);
    const bool hadMain = image.has_value();
    if (!hadMain && m_fs->Exists(m_filePath)) {
        throw FileError("cannot read " + m_filePath.string());
    }
    if (hadMain) {
        Check(engine::WriteFileAtomic(m_tempPath, *image, *m_fs));
    } else {
        image.emplace();
    }
    // A compaction request ends the writer before its next batch; the compaction covers the rest.
    while (_gcRequiredCount.load() == 0) {
        std::vector<DataAction> batch;
        {
            std::lock_guard lock(m_pendingMutex);
            batch = _pendingActions.TakeAll();
        }
        if (batch.empty()) {
            break;
        }
        // In enqueue order, each at its own offset; a write past the end extends the file.
        for (const auto& action : batch) {
            const auto end = static_cast<std::size_t>(action.Offset) + action.Data.size();
            if (image->size() < end) {
                image->resize(end);
            }
            std::copy(action.Data.begin(), action.Data.end(), image->begin() + action.Offset);
        }
        Check(engine::WriteFileAtomic(m_filePath, *image, *m_fs));
    }
    if (hadMain) {
        Check(m_fs->Remove(m_tempPath));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Compaction

void PreferenceArchive::GC() {
    RuntimeChecker::CheckMainThread();
    if (m_isDisposed) {
        throw ArgumentError("Archive is Disposed!");
    }
    StartCompactionSoon();
}

void PreferenceArchive::StartCompactionSoon() {
    if (m_compactionPosted) {
        return;
    }
    engine::DispatchContext* context = engine::DispatchContext::Current();
    if (_gcRunning || _syncing || context == nullptr) {
        StartCompaction();
        return;
    }
    // The sets made until it starts queued nothing: a post torn down unrun (an engine ending) leaves
    // them in memory only, so the next change rewrites the file and a wait says the file lacks them.
    PostOnce(*context, &PreferenceArchive::m_compactionPosted, true,
             [](const std::shared_ptr<PreferenceArchive>& self) { self->StartCompaction(); });
}

void PreferenceArchive::PostOnce(engine::DispatchContext& context, bool PreferenceArchive::*posted,
                                 bool rewriteIfDropped, void (*run)(const std::shared_ptr<PreferenceArchive>&)) {
    this->*posted = true;
    // Clears the flag when the post goes unrun; a run spends it first.
    struct Guard {
        std::shared_ptr<PreferenceArchive> self;
        bool PreferenceArchive::*posted = nullptr;
        bool rewriteIfDropped = false;
        ~Guard() {
            if (self) {
                (*self).*posted = false;
                if (rewriteIfDropped) {
                    self->m_rewriteNeeded = true;
                }
            }
        }
    };
    auto guard = std::make_shared<Guard>(); // built in place: a copied guard would fire as its temporary dies
    guard->self = shared_from_this();
    guard->posted = posted;
    guard->rewriteIfDropped = rewriteIfDropped;
    context.Post([guard = std::move(guard), run] {
        const std::shared_ptr<PreferenceArchive> self = std::move(guard->self);
        (*self).*(guard->posted) = false;
        run(self);
    });
}

void PreferenceArchive::StartCompaction() {
    _gcRequiredCount.fetch_add(1);
    if (_gcRunning || _syncing) {
        // A running writer stops before its next batch and starts the compaction; a running
        // compaction repeats its rewrite.
        return;
    }
    _gcRunning = true;
    engine::Forget(CompactionLoop(shared_from_this()));
}

PreferenceArchive::Snapshot PreferenceArchive::TakeSnapshot() {
    Snapshot snapshot;
    snapshot.reserve(_keyValues.size());
    for (auto& [key, value] : _keyValues) {
        snapshot.push_back({key, value, &value});
    }
    return snapshot;
}

void PreferenceArchive::SortInFileOrder(Snapshot& snapshot) {
    // File order, so a compaction keeps the records where a reader expects them: oldest first.
    std::sort(snapshot.begin(), snapshot.end(), [](const auto& a, const auto& b) {
        return a.Data.Offset != b.Data.Offset ? a.Data.Offset < b.Data.Offset : a.Key < b.Key;
    });
}

engine::Task<void> PreferenceArchive::CompactionLoop(std::shared_ptr<PreferenceArchive> self) {
    Rewrite rewritten;
    try {
        do {
            self->_gcRequiredCount.exchange(0);
            {
                std::lock_guard lock(self->m_pendingMutex);
                self->_pendingActions.Clear(); // the rewrite covers them
            }
            auto rewrite = [raw = self.get(), snapshot = self->TakeSnapshot()]() mutable {
                return raw->RewriteTask(std::move(snapshot));
            };
            const std::uint64_t generation = self->m_mapGeneration;
            rewritten = co_await engine::RunOnPool(std::move(rewrite));
            // A map replaced meanwhile (a restore) asks for a compaction too; the check keeps the
            // snapshot's entries in place for the merge whatever asked.
            if (self->m_mapGeneration != generation) {
                self->_gcRequiredCount.fetch_add(1);
            }
        } while (self->_gcRequiredCount.load() != 0);
    } catch (const std::exception& e) {
        self->_gcRunning = false;
        self->Failed("compaction", e);
        co_return;
    }
    std::int32_t offset = rewritten.FileLength;
    bool pending = false;
    {
        std::lock_guard lock(self->m_pendingMutex);
        pending = self->HandleAdditiveActions(rewritten, offset);
    }
    self->_gcRunning = false;
    self->_position = offset;
    self->m_rewriteNeeded = false;
    self->m_lastWriteError.reset();
    engine::SaveFailures::Saved(self->m_filePath);
    ++self->m_compactions;
    if (pending) {
        self->Sync();
    } else {
        self->Complete(true);
    }
}

PreferenceArchive::Rewrite PreferenceArchive::RewriteTask(Snapshot snapshot) {
    if (m_damageKept) {
        throw FileError(*m_damageKept);
    }
    SortInFileOrder(snapshot);
    (void)m_fs->CreateDirectories(m_rootDir); // one not made fails the writes below
    // The copy brackets the rewrite as it does a writer. A main file that is there but cannot be read
    // may hold every value: it is never replaced from memory.
    const std::optional<Bytes> previous = m_fs->ReadAll(m_filePath);
    if (!previous && m_fs->FileSize(m_filePath)) {
        throw FileError("cannot read " + m_filePath.string());
    }
    if (previous) {
        Check(engine::WriteFileAtomic(m_tempPath, *previous, *m_fs));
    }
    Rewrite rewritten;
    rewritten.Placed.reserve(snapshot.size());
    Bytes image;
    for (const SnapshotEntry& entry : snapshot) {
        const Bytes record = DataClient::ToBytes(entry.Key, entry.Data.Data, entry.Data.TypeId);
        rewritten.Placed.push_back(
            {entry.Live, static_cast<std::int32_t>(image.size()), static_cast<std::int32_t>(record.size() - 4)});
        image.insert(image.end(), record.begin(), record.end());
    }
    // No values is no file: an empty file on disk is always damage.
    Check(image.empty() ? m_fs->Remove(m_filePath) : engine::WriteFileAtomic(m_filePath, image, *m_fs));
    if (previous) {
        Check(m_fs->Remove(m_tempPath));
    }
    rewritten.FileLength = static_cast<std::int32_t>(image.size());
    return rewritten; // the snapshot ends here, on the worker
}

bool PreferenceArchive::HandleAdditiveActions(const Rewrite& rewritten, std::int32_t& offset) {
    std::vector<DataAction> actions = _pendingActions.TakeAll();
    // Only the newest write of each key counts; where the key's record sits in the rewritten file
    // is looked up for those keys only.
    struct Old {
        bool rewritten = false;
        std::int32_t offset = 0;
        std::int32_t formatLength = 0;
    };
    std::unordered_map<std::string_view, Old> changed;
    changed.reserve(actions.size());
    std::vector<bool> keep(actions.size(), true);
    for (std::size_t i = actions.size(); i-- > 0;) {
        keep[i] = changed.try_emplace(actions[i].Key).second;
    }
    // The entries of those keys, to know them among the rewritten ones.
    std::unordered_map<const Value*, Old*> changedEntries;
    changedEntries.reserve(changed.size());
    for (auto& [key, old] : changed) {
        if (auto entry = _keyValues.find(key); entry != _keyValues.end()) {
            changedEntries.emplace(&entry->second, &old);
        }
    }
    // The records as rewritten: each entry is still where the snapshot found it (sets only add
    // and change entries, and the loop rewrites again when the map was replaced meanwhile). The
    // keys changed meanwhile are placed below.
    for (const Placement& placed : rewritten.Placed) {
        if (!changedEntries.empty()) {
            if (auto found = changedEntries.find(placed.Live); found != changedEntries.end()) {
                *found->second = {true, placed.Offset, placed.FormatLength};
                continue;
            }
        }
        placed.Live->Offset = placed.Offset;
        placed.Live->FormatLength = placed.FormatLength;
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!keep[i]) {
            continue;
        }
        auto& action = actions[i];
        const Old& old = changed.find(action.Key)->second;
        if (action.Delete) {
            if (old.rewritten) {
                _pendingActions.Enqueue(DeleteMarker(action.Key, old.offset, old.formatLength));
            }
            _keyValues.erase(action.Key);
            continue;
        }
        // A set's write holds its record already: a record does not depend on where it goes.
        Bytes record =
            action.Data.empty() ? DataClient::ToBytes(action.Key, action.Value, action.TypeId) : std::move(action.Data);
        if (old.rewritten) {
            _pendingActions.Enqueue(DeleteMarker(action.Key, old.offset, old.formatLength));
        }
        Value placed;
        placed.TypeId = action.TypeId;
        placed.Offset = offset;
        placed.FormatLength = static_cast<std::int32_t>(record.size() - 4);
        placed.Data = action.Value;
        const auto length = static_cast<std::int32_t>(record.size());
        DataAction write;
        write.Offset = offset;
        write.Data = std::move(record);
        write.Key = action.Key;
        write.Value = std::move(action.Value);
        write.TypeId = action.TypeId;
        _pendingActions.Enqueue(std::move(write));
        _keyValues.insert_or_assign(action.Key, std::move(placed));
        offset += length;
    }
    return !_pendingActions.Empty();
}

// ---------------------------------------------------------------------------------------------------------
// Completion and failures

engine::Task<bool> PreferenceArchive::WaitForCompletion() {
    RuntimeChecker::CheckMainThread();
    if (!_syncing && !_gcRunning && !m_syncPosted && !m_compactionPosted) {
        co_return !m_rewriteNeeded;
    }
    if (!_taskSource) {
        _taskSource = std::make_shared<Completion>();
    }
    auto source = _taskSource;
    co_await source->done;
    co_return source->ok;
}

void PreferenceArchive::Complete(bool ok) {
    if (auto source = std::move(_taskSource)) {
        _taskSource.reset();
        source->ok = ok;
        source->done.Set();
    }
}

void PreferenceArchive::Failed(const char* what, const std::exception& error) {
    // Memory still holds every value: the next change rewrites the whole file from it.
    m_rewriteNeeded = true;
    m_lastWriteError = error.what();
    engine::SaveFailures::Failed(m_filePath, error.what());
    engine::Console::LogError(fmt::format("Preference archive {} {} failed: {}", m_archiveName, what, error.what()));
    Complete(false);
}

// ---------------------------------------------------------------------------------------------------------
// Loading

void PreferenceArchive::SetAside(const std::filesystem::path& file, const std::string& reason) {
    // Each file's copy carries its own name: a damaged scratch copy never poses as the main file's.
    const auto moved = engine::MoveAside(file, *m_fs);
    engine::Console::LogError(
        fmt::format("Preference file {} unusable ({}); {}", file.string(), reason,
                    moved.result ? "set aside as " + moved.aside.string() : "could not set it aside"));
}

void PreferenceArchive::KeepDamaged(const std::filesystem::path& source, const Bytes& image, std::int32_t offset) {
    // The records after the damage are dropped by the compaction that follows: the whole image goes
    // aside first, and without that copy nothing is written over the file.
    const auto aside = engine::FreeSetAsidePath(source, *m_fs);
    if (const engine::FileResult copied = engine::WriteFileAtomic(aside, image, *m_fs); copied) {
        engine::Console::LogError(fmt::format("Preference file {} damaged at offset {}; a copy is kept as {}",
                                              source.string(), offset, aside.string()));
    } else {
        m_damageKept = "it is damaged, and no copy of it could be written: " + copied.error;
        engine::Console::LogError(fmt::format("Preference file {} damaged at offset {}; no copy of it could be "
                                              "written ({}); it is kept as it is, and nothing is saved over it",
                                              source.string(), offset, copied.error));
    }
}

std::shared_ptr<void> PreferenceArchive::LoadingOnBackground() {
    try {
        // The copy, when present, is the content from before an interrupted writer: it wins.
        for (const auto& source : {m_tempPath, m_filePath}) {
            if (!m_fs->Exists(source)) {
                continue;
            }
            const bool fromTemp = source == m_tempPath;
            const auto size = m_fs->FileSize(source);
            if (size && *size > MaxFileLength) {
                SetAside(source, fmt::format("file is too large!=>{}", *size));
                if (fromTemp) {
                    continue;
                }
                return nullptr;
            }
            if (size && *size == 0) {
                // Never written by the archive (no values is no file): the values were lost.
                SetAside(source, "it is empty; no values were kept");
                if (fromTemp) {
                    continue;
                }
                return std::make_shared<FileHandle>();
            }
            std::optional<Bytes> bytes = m_fs->ReadAll(source);
            if (!bytes && !fromTemp && size) {
                // A file the game may not read (its mode, its owner) is no damaged one: it stays where
                // it is, the rewrite from memory fails on it, and the run says so.
                engine::Console::LogError(fmt::format("Preference file {} cannot be read; it is kept as it is, and "
                                                      "nothing is saved over it",
                                                      source.string()));
                return nullptr;
            }
            if (!bytes) {
                SetAside(source, size ? "cannot be read" : "it is not a file");
                if (fromTemp) {
                    continue; // the main file may still be good
                }
                return nullptr;
            }
            auto handle = std::make_shared<FileHandle>(Bytes2FileHandle(*bytes));
            if (handle->OccurError) {
                KeepDamaged(source, *bytes, handle->FileLength);
            }
            if (fromTemp) {
                if (engine::WriteFileAtomic(m_filePath, *bytes, *m_fs)) {
                    // The copy now holds what the main file holds: one left behind changes no value.
                    (void)m_fs->Remove(m_tempPath);
                } else {
                    handle->OccurError = true; // rewrite the main file from memory as soon as loaded
                }
            }
            return handle;
        }
        return std::make_shared<FileHandle>();
    } catch (const std::exception& e) {
        engine::Console::LogError(fmt::format("Preference file {} load failed: {}", m_filePath.string(), e.what()));
        return nullptr;
    }
}

void PreferenceArchive::InstallHandle(FileHandle&& handle) {
    ++m_mapGeneration;
    _position = handle.FileLength;
    _garbageCounter = handle.GarbageCount;
    _keyValues = std::move(handle.DataFromFile);
    m_liveBytes = handle.LiveBytes;
}

void PreferenceArchive::PostLoading(std::shared_ptr<void> result) {
    if (!result) {
        StartCompaction();
        return;
    }
    auto handle = std::static_pointer_cast<FileHandle>(result);
    const bool damaged = handle->OccurError;
    InstallHandle(std::move(*handle));
    if (damaged || _garbageCounter > GarbageThreshold) {
        StartCompaction();
    }
}

engine::Task<std::shared_ptr<PreferenceArchive>> PreferenceArchive::CreatePreferenceAsync(std::string archive) {
    auto preference = std::make_shared<PreferenceArchive>(std::move(archive));
    auto load = [preference] { return preference->LoadingOnBackground(); };
    auto result = co_await engine::RunOnPool(std::move(load));
    preference->PostLoading(std::move(result));
    co_return preference;
}

// ---------------------------------------------------------------------------------------------------------
// Backups and disposal

engine::Task<Bytes> PreferenceArchive::ReadAllAsync() {
    Snapshot snapshot = TakeSnapshot();
    auto encode = [snapshot = std::move(snapshot)]() mutable {
        SortInFileOrder(snapshot);
        Bytes image;
        for (const SnapshotEntry& entry : snapshot) {
            Bytes record = DataClient::ToBytes(entry.Key, entry.Data.Data, entry.Data.TypeId);
            image.insert(image.end(), record.begin(), record.end());
        }
        return image;
    };
    Bytes image = co_await engine::RunOnPool(std::move(encode));
    co_return image;
}

engine::Task<void> PreferenceArchive::WriteAllAsync(Bytes data) {
    RuntimeChecker::CheckMainThread();
    if (m_isDisposed) {
        throw ArgumentError("Archive is Disposed!");
    }
    auto parse = [image = std::move(data)] { return Bytes2FileHandle(image); };
    FileHandle handle = co_await engine::RunOnPool(std::move(parse));
    if (m_isDisposed) {
        throw ArgumentError("Archive is Disposed!");
    }
    InstallHandle(std::move(handle));
    StartCompaction();
}

void PreferenceArchive::Dispose() {
    m_isDisposed = true;
    detail::ReleaseCachedArchive(KindName, m_archiveName);
}

} // namespace runtime
