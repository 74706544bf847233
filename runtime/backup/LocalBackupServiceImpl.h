#pragma once

#include "runtime/backup/BackupMeta.h"
#include "runtime/backup/IBackupService.h"

#include <filesystem>
#include <string>

namespace runtime {

/// The Local store: each save point is two plain files in a folder on the device's external storage,
/// where they survive the removal of the application's data: the archive's bytes (no extension) and a
/// ".meta" JSON record. The folder is shared with other applications, so everything read from it is
/// outside input: save-point and archive names are accepted only as plain file names.
///
/// Holds only its folder; all state is on disk, so services made at different times agree.
class LocalBackupServiceImpl final : public IBackupService {
public:
    using MetaInfo = runtime::MetaInfo;

    /// The folder <external>/<appId>/Backup/<appId>, created when missing. NotSupportedError from
    /// Externals when the device has no external storage; FileNotFoundError with the path when the
    /// external storage folder does not exist.
    LocalBackupServiceImpl();

    bool Available() override { return true; }
    bool Authenticated() override { return true; }
    engine::Task<BackupRequestResult<SavedMetaData>> BackupArchive(std::shared_ptr<IArchive> archive,
                                                                   std::string savePoint) override;
    /// Scans the folder on a worker: every ".meta" record naming an archive whose data file exists.
    engine::Task<BackupRequestResult<SavedMetaDataList>> GetBackupSavePoints() override;
    using IBackupService::RestoreArchiveBackup;
    engine::Task<BackupRequestResult<SavedMetaData>> RestoreArchiveBackup(std::string savePoint,
                                                                          ArchiveResolver resolver) override;

    const std::filesystem::path& OutputDir() const noexcept { return _outputDir; }

    /// The save point's meta record; FileNotFoundError (no message) without a meta file, BackupError for
    /// a record that does not parse.
    engine::Task<MetaInfo> FindBackupMeta(std::string savedPoint) const;
    /// The same, or the default record on any error.
    engine::Task<MetaInfo> FindBackupMetaSafe(std::string savedPoint) const;

private:
    /// Stamps the record with the current time, writes it as the save point's meta file and returns
    /// its metadata.
    engine::Task<SavedMetaData> GenerateBackupMeta(std::string savePoint, MetaInfo meta) const;
    std::filesystem::path DataFile(const std::string& savePoint) const { return _outputDir / savePoint; }
    std::filesystem::path MetaFile(const std::string& savePoint) const { return _outputDir / (savePoint + ".meta"); }
    /// ArgumentError for a save-point name that is not a plain file name.
    static void CheckSavePoint(const std::string& savePoint);

    std::filesystem::path _outputDir;
};

} // namespace runtime
