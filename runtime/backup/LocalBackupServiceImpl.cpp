#include "runtime/backup/LocalBackupServiceImpl.h"

#include "engine/core/Application.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "runtime/archives/FileUtils.h"
#include "runtime/backup/Externals.h"
#include "runtime/backup/SaveMetaDataImpl.h"

#include <limits>

namespace runtime {

namespace {

std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

LocalBackupServiceImpl::LocalBackupServiceImpl() {
    const std::filesystem::path external = Externals::GetExternalDirectoryPath();
    auto& fs = engine::FileSystem::Default();
    if (!fs.Exists(external)) {
        throw FileNotFoundError(external.string());
    }
    const std::string appId = engine::Application::identifier();
    _outputDir = external / appId / "Backup" / appId;
    if (auto made = fs.CreateDirectories(_outputDir); !made) {
        throw FileError(made.error);
    }
}

void LocalBackupServiceImpl::CheckSavePoint(const std::string& savePoint) {
    if (!BackupUtils::IsPlainFileName(savePoint)) {
        throw ArgumentError("Save point name is not a plain file name:" + savePoint);
    }
}

engine::Task<BackupRequestResult<SavedMetaData>>
LocalBackupServiceImpl::BackupArchive(std::shared_ptr<IArchive> archive, std::string savePoint) {
    BackupRequestResult<SavedMetaData> result;
    try {
        CheckSavePoint(savePoint);
        Bytes bytes = co_await archive->ReadAllAsync();
        co_await FileUtils::WriteBytesAsync(DataFile(savePoint).string(), std::move(bytes));
        MetaInfo meta = co_await FindBackupMetaSafe(savePoint);
        if (meta.commitId < 0) {
            meta.commitId = 0; // not an id this store writes: counts as unreadable
        }
        if (meta.commitId == std::numeric_limits<std::int32_t>::max()) {
            throw BackupError("The commit id of save point [" + savePoint + "] cannot grow any more.");
        }
        meta.commitId += 1;
        meta.archiveName = archive->ArchiveName();
        meta.savedPoint = savePoint;
        result.Data = co_await GenerateBackupMeta(savePoint, std::move(meta));
    } catch (...) {
        result.Exception = std::current_exception();
    }
    co_return result;
}

engine::Task<SavedMetaData> LocalBackupServiceImpl::GenerateBackupMeta(std::string savePoint, MetaInfo meta) const {
    meta.saveTime = BackupUtils::UtcNowTicks();
    const std::string text = BackupUtils::MetaInfo2Text(meta);
    co_await FileUtils::WriteBytesAsync(MetaFile(savePoint).string(), Bytes(text.begin(), text.end()));
    SavedMetaData saved = std::make_shared<SaveMetaDataImpl>(meta);
    co_return saved;
}

engine::Task<BackupRequestResult<SavedMetaDataList>> LocalBackupServiceImpl::GetBackupSavePoints() {
    BackupRequestResult<SavedMetaDataList> result;
    auto scan = [dir = _outputDir] {
        auto& fs = engine::FileSystem::Default();
        std::vector<MetaInfo> kept;
        if (!fs.Exists(dir)) {
            return kept;
        }
        auto names = fs.ListDirectory(dir);
        if (!names) {
            throw FileError("Could not list the folder '" + dir.string() + "'.");
        }
        for (const auto& name : *names) {
            if (std::filesystem::path(name).extension() != ".meta" || engine::IsAtomicScratchName(name)) {
                continue;
            }
            // A meta file that cannot be read ends the scan; one that reads but is not a usable record
            // is skipped.
            const std::string text = ToText(FileUtils::ReadBytes((dir / name).string()));
            try {
                auto meta = BackupUtils::Text2MetaInfo(text);
                if (!meta || BackupUtils::IsBlank(meta->archiveName) ||
                    !BackupUtils::IsPlainFileName(*meta->archiveName) || !meta->savedPoint ||
                    !BackupUtils::IsPlainFileName(*meta->savedPoint) || !fs.Exists(dir / *meta->savedPoint)) {
                    continue;
                }
                kept.push_back(std::move(*meta));
            } catch (...) {
                continue;
            }
        }
        return kept;
    };
    try {
        std::vector<MetaInfo> kept = co_await engine::RunOnPool(std::move(scan));
        SavedMetaDataList list;
        for (const auto& meta : kept) {
            list.push_back(std::make_shared<SaveMetaDataImpl>(meta));
        }
        result.Data = std::move(list);
    } catch (...) {
        result.Exception = std::current_exception();
    }
    co_return result;
}

engine::Task<BackupRequestResult<SavedMetaData>>
LocalBackupServiceImpl::RestoreArchiveBackup(std::string savePoint, ArchiveResolver resolver) {
    BackupRequestResult<SavedMetaData> result;
    try {
        CheckSavePoint(savePoint);
        auto& fs = engine::FileSystem::Default();
        if (!fs.Exists(_outputDir)) {
            throw FileNotFoundError("Save point not found:" + savePoint);
        }
        const std::string dataFile = DataFile(savePoint).string();
        if (!fs.Exists(dataFile)) {
            throw FileNotFoundError("Back up file not found:" + dataFile);
        }
        MetaInfo meta = co_await FindBackupMeta(savePoint);
        Bytes bytes = co_await FileUtils::ToBytesAsync(dataFile);
        const std::string archiveName = meta.archiveName.value_or("");
        resolver.Check(archiveName);
        std::shared_ptr<IArchive> archive = co_await resolver.GetAsync(archiveName);
        co_await archive->WriteAllAsync(std::move(bytes));
        result.Data = std::make_shared<SaveMetaDataImpl>(meta);
    } catch (...) {
        result.Exception = std::current_exception();
    }
    co_return result;
}

engine::Task<MetaInfo> LocalBackupServiceImpl::FindBackupMeta(std::string savedPoint) const {
    CheckSavePoint(savedPoint);
    const std::string metaFile = MetaFile(savedPoint).string();
    if (!engine::FileSystem::Default().Exists(metaFile)) {
        throw FileNotFoundError("");
    }
    Bytes bytes = co_await FileUtils::ToBytesAsync(metaFile);
    auto meta = BackupUtils::Text2MetaInfo(ToText(bytes));
    if (!meta) {
        throw BackupError("The meta file of save point [" + savedPoint + "] is not a meta record.");
    }
    co_return *meta;
}

engine::Task<MetaInfo> LocalBackupServiceImpl::FindBackupMetaSafe(std::string savedPoint) const {
    MetaInfo meta;
    try {
        meta = co_await FindBackupMeta(std::move(savedPoint));
    } catch (...) {
        meta = MetaInfo{};
    }
    co_return meta;
}

} // namespace runtime
