#pragma once

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/ArchiveTypes.h"
#include "runtime/async/AsyncLatch.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace runtime {

namespace detail {
/// The "ObjectFiles" folder under the persistent data folder, created when missing.
std::filesystem::path ObjectFilesRoot(engine::FileSystem& fs);
void LogDeserializeFailed(std::string_view message);
/// Moves a main file that does not decode aside, so that no save overwrites it, and says so.
void SetAsideUndecodable(engine::FileSystem& fs, const std::filesystem::path& file, const std::string& why);
/// Keeps a copy of a main file that decoded only in part, replaces the file by the image of what was kept
/// (`kept`; empty: no file), and says so once, so the next start finds a clean file.
void SetAsideDamaged(engine::FileSystem& fs, const std::filesystem::path& file, std::span<const std::uint8_t> image,
                     std::span<const std::uint8_t> kept, const ImageDamage& damage);
} // namespace detail

/// The base of every object archive: one value of T in one file of "ObjectFiles", a copy-on-read
/// value, and a coalescing save on a worker bracketed by a ".tmp" copy of the previous content.
///
/// On disk: the main file is only ever replaced whole (scratch file, flush, rename), and the copy is
/// made the same way, so either file, when present, holds a complete image. Kind is the kind's
/// interface (IJsonArchive<T>, ...), which fixes the registry key the archive releases itself under.
///
/// Main thread: everything but the load (LoadingOnBackground) and the writes inside the save loop.
/// The worker never touches the working value: Save hands it a copy taken at the call.
template <class T, class Kind>
class BasicObjectArchive : public Kind,
                           public ILoadable,
                           public std::enable_shared_from_this<BasicObjectArchive<T, Kind>> {
public:
    explicit BasicObjectArchive(std::string archiveName)
        : m_fs(&engine::FileSystem::Default()), m_archiveName(std::move(archiveName)),
          m_rootDir(detail::ObjectFilesRoot(*m_fs)), m_filePath(m_rootDir / m_archiveName),
          m_tempPath(m_rootDir / (m_archiveName + ".tmp")) {}

    // IObjectArchive<T>
    engine::Task<bool> Save() override;
    void Clear() override;
    std::optional<T> Value() const override {
        if (!m_originValue) {
            return std::nullopt;
        }
        return Clone(*m_originValue);
    }
    void SetValue(std::optional<T> value) override {
        m_memoryValue = value ? std::make_shared<T>(std::move(*value)) : nullptr;
    }
    T* MemoryValue() override { return m_memoryValue.get(); }
    bool IsTempFileExist() const override { return m_fs->Exists(m_tempPath); }
    std::optional<std::string> LastSaveError() const override { return m_lastSaveError; }
    bool Saving() const override { return m_syncRun != nullptr; }

    // IArchive
    std::string FilePath() const override { return m_filePath.string(); }
    std::string ArchiveName() const override { return m_archiveName; }
    std::string TempFilePath() const override { return m_tempPath.string(); }
    engine::Task<void> WriteAllAsync(Bytes data) override;
    engine::Task<Bytes> ReadAllAsync() override;
    void Dispose() override {
        m_isDisposed = true;
        OnDisposed();
    }

    // ILoadable
    std::shared_ptr<void> LoadingOnBackground() override;
    void PostLoading(std::shared_ptr<void> result) override {
        m_memoryValue = std::static_pointer_cast<T>(result);
        m_originValue = m_memoryValue;
    }

    std::string RootDir() const { return m_rootDir.string(); }
    bool IsDisposed() const noexcept { return m_isDisposed; }

    /// The file form of the decoder: the file's value, or nullopt when it is missing or does not decode.
    std::optional<T> DeserializeObject(const std::string& filePath) {
        auto bytes = m_fs->ReadAll(filePath);
        if (!bytes) {
            return std::nullopt;
        }
        return DecodeFile(*bytes);
    }

protected:
    /// The encoding of a value (the kind's format); may throw.
    virtual Bytes ObjectSerialize(const T& data) = 0;
    /// The value the bytes hold; nullopt or an exception when they do not decode.
    virtual std::optional<T> DeserializeObject(std::span<const std::uint8_t> data) = 0;
    /// The file form's error policy: by default an error is logged as "Deserialize failed:" + message.
    virtual std::optional<T> DecodeFile(std::span<const std::uint8_t> data) {
        try {
            return DeserializeObject(data);
        } catch (const std::exception& e) {
            detail::LogDeserializeFailed(e.what());
            return std::nullopt;
        }
    }
    /// Why an image that decoded to `value` is damaged (decoded in part); nothing for a clean image.
    virtual std::optional<ImageDamage> Damage(std::span<const std::uint8_t> data, const T& value) {
        (void)data;
        (void)value;
        return std::nullopt;
    }
    /// A copy sharing no mutable state with the original; records with their own copy rules define
    /// their copy constructor.
    virtual T Clone(const T& obj) const { return T(obj); }
    virtual void OnDisposed() { detail::ReleaseCachedArchive(Kind::KindName, m_archiveName); }

    engine::FileSystem& Files() const { return *m_fs; }

private:
    /// One run of the save loop, shared by every Save that joins it.
    struct SyncRun {
        AsyncLatch done;
        bool ok = true;
    };

    static engine::Task<void> SyncLoop(std::shared_ptr<BasicObjectArchive> self, std::shared_ptr<SyncRun> run);
    /// One write on the worker: copy the current file aside, write or delete, drop the copy.
    void Write2Disk();
    void Check(const engine::FileResult& result) const {
        if (!result) {
            throw FileError(result.error);
        }
    }

    engine::FileSystem* m_fs;
    std::string m_archiveName;
    std::filesystem::path m_rootDir;
    std::filesystem::path m_filePath;
    std::filesystem::path m_tempPath;

    std::shared_ptr<T> m_memoryValue;
    std::shared_ptr<T> m_originValue;
    /// What the worker writes: the value as it stood at the last Save. Guarded by m_snapshotMutex.
    std::shared_ptr<const T> m_snapshot;
    mutable std::mutex m_snapshotMutex;
    /// 1: a save was requested since the last write began; 0: nothing new; -1: clear the file.
    std::atomic<int> m_modifier{0};
    std::shared_ptr<SyncRun> m_syncRun;
    std::optional<std::string> m_lastSaveError;
    bool m_isDisposed = false;
};

template <class T, class Kind>
engine::Task<bool> BasicObjectArchive<T, Kind>::Save() {
    if (m_isDisposed) {
        throw ArgumentError("Archive is Disposed!");
    }
    m_originValue = m_memoryValue;
    {
        std::lock_guard lock(m_snapshotMutex);
        m_snapshot = m_memoryValue ? std::make_shared<const T>(*m_memoryValue) : nullptr;
    }
    m_modifier.exchange(1);
    if (!m_syncRun) {
        m_syncRun = std::make_shared<SyncRun>();
        engine::Forget(SyncLoop(this->shared_from_this(), m_syncRun));
    }
    auto run = m_syncRun;
    co_await run->done;
    co_return run->ok;
}

template <class T, class Kind>
engine::Task<void> BasicObjectArchive<T, Kind>::SyncLoop(std::shared_ptr<BasicObjectArchive> self,
                                                         std::shared_ptr<SyncRun> run) {
    try {
        do {
            auto write = [raw = self.get()] {
                do {
                    raw->Write2Disk();
                } while (raw->m_modifier.load() != 0);
            };
            co_await engine::RunOnPool(std::move(write));
        } while (self->m_modifier.load() != 0);
        self->m_lastSaveError.reset();
        engine::SaveFailures::Saved(self->m_filePath);
    } catch (const std::exception& e) {
        run->ok = false;
        self->m_lastSaveError = e.what();
        engine::SaveFailures::Failed(self->m_filePath, e.what());
        engine::Console::LogError("Save " + self->m_archiveName + " failed: " + e.what());
    }
    // Back on the main thread: a Save from now on starts a new loop rather than joining this one.
    self->m_syncRun.reset();
    run->done.Set();
}

template <class T, class Kind>
void BasicObjectArchive<T, Kind>::Write2Disk() {
    // The folder may have been removed under a running game; one not made fails the write below.
    (void)m_fs->CreateDirectories(m_rootDir);
    const bool hadMain = m_fs->Exists(m_filePath);
    if (hadMain) {
        auto previous = m_fs->ReadAll(m_filePath);
        if (!previous) {
            throw FileError("cannot read " + m_filePath.string());
        }
        Check(engine::WriteFileAtomic(m_tempPath, *previous, *m_fs));
    }
    // One atomic step: a Clear landing between a read and a reset would otherwise be lost.
    const int modifier = m_modifier.exchange(0);
    std::shared_ptr<const T> value;
    {
        std::lock_guard lock(m_snapshotMutex);
        value = m_snapshot;
    }
    if (modifier >= 0 && value) {
        Check(engine::WriteFileAtomic(m_filePath, ObjectSerialize(*value), *m_fs));
    } else if (hadMain) {
        // A clear, or a save of no value: no file.
        Check(m_fs->Remove(m_filePath));
    }
    // Not reached after a failed write: the copy of the previous content stays for the next load.
    Check(m_fs->Remove(m_tempPath));
}

template <class T, class Kind>
void BasicObjectArchive<T, Kind>::Clear() {
    m_memoryValue.reset();
    m_originValue.reset();
    {
        std::lock_guard lock(m_snapshotMutex);
        m_snapshot.reset();
    }
    if (m_syncRun) {
        m_modifier.store(-1);
        return;
    }
    // The copy goes too: a load would otherwise bring the cleared value back from it. A file that
    // stays brings it back at the next start: the run says the clear was not kept.
    for (const engine::FileResult& removed :
         {m_fs->Remove(m_filePath), m_fs->Remove(m_tempPath), m_fs->SyncDirectory(m_rootDir)}) {
        if (!removed) {
            m_lastSaveError = removed.error;
            engine::SaveFailures::Failed(m_filePath, removed.error);
            return;
        }
    }
}

template <class T, class Kind>
engine::Task<void> BasicObjectArchive<T, Kind>::WriteAllAsync(Bytes data) {
    // Bytes that do not decode change nothing: a bad backup must not wipe the stored value.
    std::optional<T> value = DeserializeObject(std::span<const std::uint8_t>(data));
    if (!value) {
        throw ArgumentError("Deserialize failed: the image holds no " + m_archiveName + " value.");
    }
    SetValue(std::move(value));
    co_await Save();
}

template <class T, class Kind>
engine::Task<Bytes> BasicObjectArchive<T, Kind>::ReadAllAsync() {
    Bytes bytes = m_originValue ? ObjectSerialize(*m_originValue) : Bytes{};
    co_return bytes;
}

template <class T, class Kind>
std::shared_ptr<void> BasicObjectArchive<T, Kind>::LoadingOnBackground() {
    bool tempExisted = m_fs->Exists(m_tempPath);
    if (tempExisted && !m_fs->FileSize(m_tempPath)) {
        // Not a file (a folder in its place): every later save would fail on it, so it goes aside.
        detail::SetAsideUndecodable(*m_fs, m_tempPath, "it is not a file");
        tempExisted = false;
    }
    if (m_fs->Exists(m_filePath) && !m_fs->FileSize(m_filePath)) {
        // The same for the main file: the copy, if any, is read below.
        detail::SetAsideUndecodable(*m_fs, m_filePath, "it is not a file");
    }
    if (m_fs->Exists(m_filePath)) {
        if (std::optional<Bytes> image = m_fs->ReadAll(m_filePath); !image) {
            // Left as it is: the next save fails on it too, and the run says so.
            engine::Console::LogError(m_filePath.string() + " cannot be read; the game goes on without it");
        } else {
            std::optional<T> value;
            std::string why;
            try {
                value = DecodeFile(*image);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
                why = "unknown error";
            }
            if (value) {
                if (tempExisted) {
                    (void)m_fs->Remove(m_tempPath); // one left is read after the main file, which decodes
                }
                std::optional<ImageDamage> damage;
                try {
                    damage = Damage(*image, *value);
                    if (damage) {
                        detail::SetAsideDamaged(*m_fs, m_filePath, *image, ObjectSerialize(*value), *damage);
                    }
                } catch (const std::exception& e) {
                    engine::Console::LogError(m_filePath.string() +
                                              " is damaged; it could not be set aside: " + e.what());
                }
                return std::make_shared<T>(std::move(*value));
            }
            // An undecodable main file falls back on the copy below.
            detail::SetAsideUndecodable(*m_fs, m_filePath, why.empty() ? "it does not decode" : why);
        }
    }
    if (!tempExisted) {
        return nullptr;
    }
    std::optional<Bytes> copy = m_fs->ReadAll(m_tempPath);
    std::optional<T> value;
    try {
        if (copy) {
            value = DecodeFile(*copy);
        }
    } catch (...) {
        value.reset();
    }
    // The good copy becomes the main file again before it is dropped, so the value survives even if
    // nothing is saved before the next start.
    if (value && !engine::WriteFileAtomic(m_filePath, *copy, *m_fs)) {
        return std::make_shared<T>(std::move(*value));
    }
    (void)m_fs->Remove(m_tempPath); // one left holds what the main file now holds
    return value ? std::make_shared<T>(std::move(*value)) : nullptr;
}

} // namespace runtime
