/*
 * Holds the untyped half of the archive registry: two process-wide maps, one from creator key to
 * creator, one from kind and base name to loader. The header's templates normalise a name, look in
 * the cache and, on a miss, hand an ArchiveRequest to CreateUntyped, which lets the matching
 * creator build the object. Loading happens later, in the loader the template wraps around it. No
 * lock guards either map, so callers must stay on the main thread.
 */
#include "runtime/archives/Archives.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"

#include <algorithm>
#include <cctype>

namespace runtime {

namespace {

/// The five generic kinds: one creator serves every record type.
class GenericArchiveCreator final : public IArchiveCreator {
public:
    GenericArchiveCreator(std::string kindName, std::string extension)
        : m_kindName(std::move(kindName)), m_extension(std::move(extension)) {}

    std::shared_ptr<IArchive> CreateInstance(const ArchiveRequest& request) override {
        // CreateArchive fills Build only for kinds whose traits have a builder; without one the
        // record type is unknown here.
        if (!request.Build) {
            throw ArgumentError(m_kindName + " must have one generic type argument.");
        }
        return request.Build(request.Base + m_extension);
    }

private:
    std::string m_kindName;
    std::string m_extension;
};

template <class Archive>
class PlainArchiveCreator final : public IArchiveCreator {
public:
    PlainArchiveCreator(std::string creatorName, std::string suffix)
        : m_creatorName(std::move(creatorName)), m_suffix(std::move(suffix)) {}

    std::shared_ptr<IArchive> CreateInstance(const ArchiveRequest& request) override {
        auto archive = std::make_shared<Archive>(request.Base + m_suffix);
        // The class made is fixed by the template argument, so the check catches a request whose
        // kind this class does not implement.
        if (!request.IsRequested(*archive)) {
            throw InvalidOperationError("Can't create " + request.TypeName + " in " + m_creatorName + "!");
        }
        return archive;
    }

private:
    std::string m_creatorName;
    std::string m_suffix;
};

using CreatorMap = std::map<std::string, std::unique_ptr<IArchiveCreator>, std::less<>>;

// Keys must equal the KindName of each interface, because ArchiveKindTraits looks creators up by
// it; a mismatch ends in KeyNotFoundError.
CreatorMap BuiltInCreators() {
    CreatorMap creators;
    creators["IBinaryArchive"] = std::make_unique<GenericArchiveCreator>("IBinaryArchive", ".bin");
    creators["IJsonArchive"] = std::make_unique<GenericArchiveCreator>("IJsonArchive", ".json");
    creators["IXmlArchive"] = std::make_unique<GenericArchiveCreator>("IXmlArchive", ".xml");
    creators["IDataContractArchive"] = std::make_unique<GenericArchiveCreator>("IDataContractArchive", ".xxml");
    creators["IDataContractJsonArchive"] =
        std::make_unique<GenericArchiveCreator>("IDataContractJsonArchive", ".xjson");
    // The record type is fixed to std::string, so this kind needs no builder from the request.
    creators["IFileArchive"] = std::make_unique<PlainArchiveCreator<FileArchive>>("FileArchiveCreator", ".txt");
    // The preference archive appends ".prefs" itself.
    creators["IPreferenceArchive"] =
        std::make_unique<PlainArchiveCreator<PreferenceArchive>>("PreferenceArchiveCreator", "");
    creators["ISqliteArchive"] =
        std::make_unique<PlainArchiveCreator<SqliteArchiveImpl>>("SqliteArchiveCreator", ".db");
    return creators;
}

CreatorMap& Creators() {
    static CreatorMap creators = BuiltInCreators();
    return creators;
}

bool IsBlank(std::string_view text) {
    // The unsigned char parameter matters: isspace is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

std::shared_ptr<IArchive> CustomArchiveCreator::CreateInstance(const ArchiveRequest& request) {
    auto archive = m_create(request.Base);
    // A null archive passes through, and CreateUntyped turns it into an exception.
    if (archive && !request.IsRequested(*archive)) {
        throw InvalidCastError("Unable to cast the custom archive " + request.Base + " to " + request.TypeName + ".");
    }
    return archive;
}

Archives::Cache& Archives::CachedArchives() {
    static Cache cache;
    return cache;
}

// The folder goes first, so a dot in it is not taken for the extension: "v1.2/slot" gives "slot".
// Only the last extension is cut, so "a.b.json" gives "a.b", while "level.1" and "level.2" both
// become "level".
std::string Archives::NormalizeName(std::string_view archive) {
    std::string_view name = archive;
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    if (name.empty() || IsBlank(name)) {
        throw ArgumentError("Invalidated archive name :" + std::string(archive));
    }
    return std::string(name);
}

// "IJsonArchive" and "slot" give "IJsonArchive/slot", so one base name can be cached once per
// kind. The record type is not in the key: asking for the same name with another type finds the
// same entry and fails in Cast.
std::string Archives::CacheKey(std::string_view kindName, const std::string& base) {
    // A base name never holds a '/', so the key is unambiguous.
    return std::string(kindName) + "/" + base;
}

std::shared_ptr<IArchive> Archives::CreateUntyped(const std::string& creatorKey, const ArchiveRequest& request) {
    auto& creators = Creators();
    auto found = creators.find(creatorKey);
    if (found == creators.end()) {
        // A custom kind ends here when its record type was never registered.
        throw KeyNotFoundError(request.TypeName + "'s creator not found.");
    }
    auto archive = found->second->CreateInstance(request);
    if (!archive) {
        throw std::runtime_error("Create instance for " + request.Base + " failed.");
    }
    return archive;
}

void Archives::SetCreator(const std::string& creatorKey, std::unique_ptr<IArchiveCreator> creator) {
    // Archives already cached keep the codec they were made with; only later creations use the new
    // creator.
    Creators()[creatorKey] = std::move(creator);
}

void Archives::DeleteFiles(const std::string& filePath, const std::string& tempPath) {
    // The braced list is evaluated in full, left to right, before the loop starts. Both removals
    // are therefore tried even if the first fails, the folder is synced after them, and only the
    // first failure is reported.
    auto& fs = engine::FileSystem::Default();
    // A file that stays brings the deleted archive back at the next start: the run says so.
    for (const engine::FileResult& removed :
         {fs.Remove(filePath), tempPath.empty() ? engine::FileResult::Success() : fs.Remove(tempPath),
          fs.SyncDirectory(std::filesystem::path(filePath).parent_path())}) {
        if (!removed) {
            engine::SaveFailures::Failed(filePath, removed.error);
            return;
        }
    }
}

// While a load ran, a release and a new get may have put another loader under this key; comparing
// addresses leaves that newer entry alone. The caller must still own its loader, so that its
// address cannot have been reused.
void Archives::ForgetIf(const std::string& key, const ILoader* loader) {
    auto& cache = CachedArchives();
    if (auto found = cache.find(key); found != cache.end() && found->second.get() == loader) {
        cache.erase(found);
    }
}

void Archives::ResetForTests() {
    CachedArchives().clear();
    Creators() = BuiltInCreators();
}

namespace {
const engine::ResetOnce resetArchives{"runtime::Archives", [] { Archives::ResetForTests(); }};
} // namespace

void detail::ReleaseCachedArchive(std::string_view kindName, std::string_view archive) {
    RuntimeChecker::CheckMainThread();
    const std::string base = Archives::NormalizeName(archive);
    auto& cache = Archives::CachedArchives();
    if (auto found = cache.find(Archives::CacheKey(kindName, base)); found != cache.end()) {
        // Drops just the registry's reference: a running load carries on, and a caller's archive
        // lives beside the one the next get creates for the same file. An uncached name is
        // ignored.
        cache.erase(found);
    }
}

} // namespace runtime
