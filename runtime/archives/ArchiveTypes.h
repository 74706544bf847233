#pragma once

// The archive library's interfaces: what callers hold, what the registry creates and loads.

#include "engine/core/Task.h"
#include "runtime/archives/DataCoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

/// One named file of one archive kind under the persistent data folder.
class IArchive {
public:
    virtual ~IArchive() = default;

    /// Marks the archive disposed and makes the registry forget it; its files stay.
    virtual void Dispose() = 0;
    /// Full path of the archive's main file.
    virtual std::string FilePath() const = 0;
    /// The file name with its extension, no folder.
    virtual std::string ArchiveName() const = 0;
    /// Replaces the archive's whole content by an image (a backup being restored).
    virtual engine::Task<void> WriteAllAsync(Bytes data) = 0;
    /// The archive's whole content as an image (for backups).
    virtual engine::Task<Bytes> ReadAllAsync() = 0;
    /// The crash-safety copy kept beside the main file, or "" for kinds that keep none. Deleting an
    /// archive deletes it too, so a stale copy can never bring deleted data back.
    virtual std::string TempFilePath() const { return {}; }
};

/// An archive with content to load: the registry runs LoadingOnBackground (maybe on a worker; it
/// touches nothing the main thread uses), then PostLoading with its result on the main thread.
class ILoadable {
public:
    virtual ~ILoadable() = default;
    /// The decoded content, or nullptr for nothing.
    virtual std::shared_ptr<void> LoadingOnBackground() = 0;
    virtual void PostLoading(std::shared_ptr<void> result) = 0;
};

/// One saved value of type T.
template <class T>
class IObjectArchive : public IArchive {
public:
    static constexpr std::string_view KindName = "IObjectArchive";
    using RecordType = T;

    /// Writes the value as it stands now on a worker. The result is true once the file holds it, false
    /// when the write failed (the failure is logged and kept in LastSaveError; the previous content
    /// stays recoverable). Fails with ArgumentError "Archive is Disposed!" after Dispose.
    virtual engine::Task<bool> Save() = 0;
    /// Forgets the value and removes its file (and its temporary copy).
    virtual void Clear() = 0;
    /// An independent copy of the value last loaded or saved; nullopt when there is none.
    virtual std::optional<T> Value() const = 0;
    /// Replaces the working value; nothing is saved.
    virtual void SetValue(std::optional<T> value) = 0;
    /// The working value itself (nullptr when absent). Changing it changes what the next Save writes.
    virtual T* MemoryValue() = 0;
    /// Whether the temporary copy exists now: during a write, or after one that failed or was cut.
    virtual bool IsTempFileExist() const = 0;
    /// Why the last write failed; nullopt after a successful one.
    virtual std::optional<std::string> LastSaveError() const = 0;
    /// Whether a Save's write is still under way: once false, what was saved is on disk (or the write failed).
    virtual bool Saving() const { return false; }
};

template <class T>
class IBinaryArchive : public IObjectArchive<T> {
public:
    static constexpr std::string_view KindName = "IBinaryArchive";
};

template <class T>
class IJsonArchive : public IObjectArchive<T> {
public:
    static constexpr std::string_view KindName = "IJsonArchive";
};

template <class T>
class IXmlArchive : public IObjectArchive<T> {
public:
    static constexpr std::string_view KindName = "IXmlArchive";
};

template <class T>
class IDataContractArchive : public IObjectArchive<T> {
public:
    static constexpr std::string_view KindName = "IDataContractArchive";
};

template <class T>
class IDataContractJsonArchive : public IObjectArchive<T> {
public:
    static constexpr std::string_view KindName = "IDataContractJsonArchive";
};

class IFileArchive : public IObjectArchive<std::string> {
public:
    static constexpr std::string_view KindName = "IFileArchive";
};

/// Typed key-value pairs in one ".prefs" file.
class IPreferenceArchive : public IArchive {
public:
    static constexpr std::string_view KindName = "IPreferenceArchive";

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
    /// Completes when no writer and no compaction runs any more: true when everything was written,
    /// false when a write failed (it is retried by the next change).
    virtual engine::Task<bool> WaitForCompletion() = 0;
};

/// A database file in the "SQLite3" folder.
class ISqliteArchive : public IArchive {
public:
    static constexpr std::string_view KindName = "ISqliteArchive";
};

/// What was wrong with a stored image that still decoded in part, in words for the player.
struct ImageDamage {
    std::string reason; ///< what is wrong ("it ends inside record 4")
    std::string kept;   ///< what the decoded value holds ("kept 3 level records")
};

/// The codec of a custom object-archive kind.
template <class T>
class IObjectArchiveDelegate {
public:
    virtual ~IObjectArchiveDelegate() = default;
    /// Writes data as the file at filePath. The archives themselves write through the byte form, so
    /// that every write goes through the crash-safe replacement.
    virtual void ObjectSerialize(const std::string& filePath, const T& data) = 0;
    virtual Bytes ObjectSerialize(const T& data) = 0;
    /// The decoded value, or nullopt; may throw on bytes it cannot decode.
    virtual std::optional<T> DeserializeObject(const Bytes& data) = 0;
    virtual std::optional<T> DeserializeObject(const std::string& filePath) = 0;
    /// Why an image that decoded to `value` is damaged; nothing for a clean image. The archive then keeps
    /// `value`, sets the damaged file aside and says what was kept.
    virtual std::optional<ImageDamage> Damage(const Bytes& data, const T& value) {
        (void)data;
        (void)value;
        return std::nullopt;
    }
};

namespace detail {
/// Forgets the cached archive of a kind by its file or base name (the registry's ReleaseArchive).
void ReleaseCachedArchive(std::string_view kindName, std::string_view archive);
} // namespace detail

} // namespace runtime
