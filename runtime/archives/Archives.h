#pragma once

#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/ArchiveLoaders.h"
#include "runtime/archives/ArchiveTypes.h"
#include "runtime/archives/BinaryArchive.h"
#include "runtime/archives/CustomObjectArchive.h"
#include "runtime/archives/DataClient.h"
#include "runtime/archives/FileArchive.h"
#include "runtime/archives/JsonArchive.h"
#include "runtime/archives/PreferenceArchive.h"
#include "runtime/archives/SqliteArchiveImpl.h"
#include "runtime/archives/XmlArchive.h"
#include "runtime/async/RuntimeChecker.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace runtime {

/// What a creator is asked to make.
struct ArchiveRequest {
    std::string Base;     ///< the normalised base name
    std::string TypeName; ///< the requested kind, for messages
    /// Whether an archive is of the requested kind.
    std::function<bool(const IArchive&)> IsRequested;
    /// For the generic kinds: builds the kind's implementation for the requested record type from a
    /// file name. Empty for kinds without a record type.
    std::function<std::shared_ptr<IArchive>(std::string fileName)> Build;
};

class IArchiveCreator {
public:
    virtual ~IArchiveCreator() = default;
    /// The new archive, neither loaded nor cached; nullptr when it cannot be made.
    virtual std::shared_ptr<IArchive> CreateInstance(const ArchiveRequest& request) = 0;
};

/// One creator per custom kind IObjectArchive<T>.
class CustomArchiveCreator final : public IArchiveCreator {
public:
    explicit CustomArchiveCreator(std::function<std::shared_ptr<IArchive>(const std::string&)> create)
        : m_create(std::move(create)) {}
    std::shared_ptr<IArchive> CreateInstance(const ArchiveRequest& request) override;

private:
    std::function<std::shared_ptr<IArchive>(const std::string&)> m_create;
};

/// How the registry finds the creator of a requested kind: by the kind's name.
template <class Kind>
struct ArchiveKindTraits {
    static std::string CreatorKey() { return std::string(Kind::KindName); }
};

/// A generic kind, which the registry also builds for its record: the kind `Kind<T>` is kept in an
/// `Archive<T>`.
template <template <class> class Kind, template <class> class Archive, class T>
struct GenericArchiveKind {
    static std::string CreatorKey() { return std::string(Kind<T>::KindName); }
    static std::shared_ptr<IArchive> Build(std::string fileName) {
        return std::make_shared<Archive<T>>(std::move(fileName));
    }
};

template <class T>
struct ArchiveKindTraits<IBinaryArchive<T>> : GenericArchiveKind<IBinaryArchive, BinaryArchive, T> {};
template <class T>
struct ArchiveKindTraits<IXmlArchive<T>> : GenericArchiveKind<IXmlArchive, XmlArchive, T> {};
template <class T>
struct ArchiveKindTraits<IDataContractArchive<T>> : GenericArchiveKind<IDataContractArchive, DataContractArchive, T> {};
template <class T>
struct ArchiveKindTraits<IDataContractJsonArchive<T>>
    : GenericArchiveKind<IDataContractJsonArchive, DataContractJsonArchive, T> {};
template <class T>
struct ArchiveKindTraits<IJsonArchive<T>> : GenericArchiveKind<IJsonArchive, JsonArchive, T> {};

/// Every custom kind has a creator of its own, one per record type.
template <class T>
struct ArchiveKindTraits<IObjectArchive<T>> {
    static std::string CreatorKey() { return "IObjectArchive<" + DataClient::TypeName(typeid(T)) + ">"; }
};

namespace detail {
template <class Kind>
concept GenericKind = requires(std::string name) {
    ArchiveKindTraits<Kind>::Build(name);
};
} // namespace detail

/// The registry of named, typed archives. Main thread only (enforced for get, delete and release).
/// It owns the cached archives; callers may keep theirs as long as they like.
class Archives {
public:
    /// The archive, loaded and ready; blocks while a background load of it is still running.
    template <class T>
    static std::shared_ptr<T> GetArchive(std::string_view archive);
    /// The archive, loaded on a worker when it is not cached yet; concurrent requests share one load.
    template <class T>
    static engine::Task<std::shared_ptr<T>> GetArchiveAsync(std::string archive);
    /// Forgets the archive and deletes its main file and its temporary copy.
    template <class T>
    static void DeleteArchive(std::string_view archive);
    /// Forgets the archive; the next get creates and loads it anew.
    template <class T>
    static void ReleaseArchive(std::string_view archive);
    /// Defines the custom kind IObjectArchive<T>: files of that extension, encoded by the delegate.
    /// A later registration for the same T replaces the earlier one.
    template <class T>
    static void RegisterObjectArchiveCreator(std::string extension,
                                             std::shared_ptr<IObjectArchiveDelegate<T>> objectDelegate);
    /// A new archive of kind T, neither loaded nor cached.
    template <class T>
    static std::shared_ptr<T> CreateArchive(const std::string& fileName);

    /// The base name: the file-name part without its last extension. ArgumentError
    /// "Invalidated archive name :" + archive when nothing but blanks is left.
    static std::string NormalizeName(std::string_view archive);
    /// Forgets every cached archive and custom creator (tests).
    static void ResetForTests();

private:
    using Cache = std::map<std::string, std::shared_ptr<ILoader>, std::less<>>;

    static Cache& CachedArchives();
    static std::shared_ptr<IArchive> CreateUntyped(const std::string& creatorKey, const ArchiveRequest& request);
    static void SetCreator(const std::string& creatorKey, std::unique_ptr<IArchiveCreator> creator);
    static void DeleteFiles(const std::string& filePath, const std::string& tempPath);
    static std::string CacheKey(std::string_view kindName, const std::string& base);
    static void ForgetIf(const std::string& key, const ILoader* loader);

    template <class T>
    static std::shared_ptr<T> Cast(const std::shared_ptr<IArchive>& archive, const std::string& key);
    template <class T>
    static std::shared_ptr<T> FromCached(const std::string& key, const std::shared_ptr<ILoader>& loader);

    friend void detail::ReleaseCachedArchive(std::string_view kindName, std::string_view archive);
};

template <class T>
std::shared_ptr<T> Archives::CreateArchive(const std::string& fileName) {
    ArchiveRequest request;
    request.Base = fileName;
    request.TypeName = DataClient::TypeName(typeid(T));
    request.IsRequested = [](const IArchive& archive) { return dynamic_cast<const T*>(&archive) != nullptr; };
    if constexpr (detail::GenericKind<T>) {
        request.Build = [](std::string name) { return ArchiveKindTraits<T>::Build(std::move(name)); };
    }
    auto made = CreateUntyped(ArchiveKindTraits<T>::CreatorKey(), request);
    auto typed = std::dynamic_pointer_cast<T>(made);
    if (!typed) {
        throw InvalidCastError("Unable to cast the archive " + fileName + " to " + request.TypeName + ".");
    }
    return typed;
}

template <class T>
std::shared_ptr<T> Archives::Cast(const std::shared_ptr<IArchive>& archive, const std::string& key) {
    auto typed = std::dynamic_pointer_cast<T>(archive);
    if (!typed) {
        throw InvalidCastError("The archive cached as " + key + " is not a " + DataClient::TypeName(typeid(T)) + ".");
    }
    return typed;
}

template <class T>
std::shared_ptr<T> Archives::FromCached(const std::string& key, const std::shared_ptr<ILoader>& loader) {
    if (auto completed = std::dynamic_pointer_cast<ICompletedLoader>(loader)) {
        return Cast<T>(completed->Value(), key);
    }
    auto pending = std::dynamic_pointer_cast<IAsyncLoader>(loader);
    if (!pending) {
        throw NotSupportedError("Unsupported loader cached as " + key + ".");
    }
    try {
        return Cast<T>(pending->Value(), key);
    } catch (...) {
        // A failed load is not kept: the next get tries again.
        if (pending->Loading()->error) {
            ForgetIf(key, loader.get());
        }
        throw;
    }
}

template <class T>
std::shared_ptr<T> Archives::GetArchive(std::string_view archive) {
    RuntimeChecker::CheckMainThread();
    const std::string base = NormalizeName(archive);
    const std::string key = CacheKey(T::KindName, base);
    auto& cache = CachedArchives();
    if (auto found = cache.find(key); found != cache.end()) {
        auto loader = found->second;
        if (auto pending = std::dynamic_pointer_cast<IAsyncLoader>(loader)) {
            pending->Loading()->done.Wait();
        }
        return FromCached<T>(key, loader);
    }
    auto created = CreateArchive<T>(base);
    auto loader = std::make_shared<SyncLoader>(created);
    cache[key] = loader;
    return created;
}

template <class T>
engine::Task<std::shared_ptr<T>> Archives::GetArchiveAsync(std::string archive) {
    RuntimeChecker::CheckMainThread();
    const std::string base = NormalizeName(archive);
    const std::string key = CacheKey(T::KindName, base);
    auto& cache = CachedArchives();
    if (auto found = cache.find(key); found != cache.end()) {
        auto loader = found->second;
        if (auto pending = std::dynamic_pointer_cast<IAsyncLoader>(loader)) {
            auto loading = pending->Loading();
            co_await loading->done;
        }
        co_return FromCached<T>(key, loader);
    }
    auto created = CreateArchive<T>(base);
    auto loader = std::make_shared<AsyncLoader>(created);
    cache[key] = loader; // at once, so requests during the load share it
    auto loading = loader->Loading();
    co_await loading->done;
    if (loading->error) {
        ForgetIf(key, loader.get());
        std::rethrow_exception(loading->error);
    }
    auto completed = loader->WhenCompleted();
    // Replaced only while it is still this load's entry: a release or delete meanwhile stands.
    if (auto now = CachedArchives().find(key); now != CachedArchives().end() && now->second.get() == loader.get()) {
        now->second = completed;
    }
    co_return created;
}

template <class T>
void Archives::DeleteArchive(std::string_view archive) {
    RuntimeChecker::CheckMainThread();
    const std::string base = NormalizeName(archive);
    const std::string key = CacheKey(T::KindName, base);
    auto& cache = CachedArchives();
    if (auto found = cache.find(key); found != cache.end()) {
        auto loader = found->second;
        cache.erase(found);
        DeleteFiles(loader->FilePath(), loader->TempFilePath());
        return;
    }
    auto uncached = CreateArchive<T>(base);
    DeleteFiles(uncached->FilePath(), uncached->TempFilePath());
}

template <class T>
void Archives::ReleaseArchive(std::string_view archive) {
    detail::ReleaseCachedArchive(T::KindName, archive);
}

template <class T>
void Archives::RegisterObjectArchiveCreator(std::string extension,
                                            std::shared_ptr<IObjectArchiveDelegate<T>> objectDelegate) {
    SetCreator(ArchiveKindTraits<IObjectArchive<T>>::CreatorKey(),
               std::make_unique<CustomArchiveCreator>([extension = std::move(extension), objectDelegate](
                                                          const std::string& base) -> std::shared_ptr<IArchive> {
                   return std::make_shared<CustomObjectArchive<T>>(base + extension, objectDelegate);
               }));
}

} // namespace runtime
