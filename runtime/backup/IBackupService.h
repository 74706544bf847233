#pragma once

#include "engine/core/Task.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/ArchiveTypes.h"
#include "runtime/archives/Archives.h"
#include "runtime/backup/BackupRequestResult.h"
#include "runtime/backup/BackupUtils.h"
#include "runtime/backup/ISavedMetaData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

using SavedMetaData = std::shared_ptr<ISavedMetaData>;
using SavedMetaDataList = std::vector<SavedMetaData>;

/// How a restore finds the archive it writes into: by the file name recorded with the backup, through
/// the registry, for one archive kind. The recorded name is outside input: Check accepts only a plain
/// file name and, when the caller named the archive it restores, only that archive.
struct ArchiveResolver {
    /// The registry's archive of the kind, opened and loaded on the calling (main) thread.
    std::function<std::shared_ptr<IArchive>(const std::string& fileName)> Get;
    /// The same, loaded on a worker.
    std::function<engine::Task<std::shared_ptr<IArchive>>(std::string fileName)> GetAsync;
    /// The only archive the restore may write, by file or base name; any archive of the kind when absent.
    std::optional<std::string> expectedArchive;

    /// Throws ArgumentError for a recorded name that is not a plain file name or not the expected archive.
    void Check(const std::string& recordedName) const {
        if (!BackupUtils::IsPlainFileName(recordedName)) {
            throw ArgumentError("origin saved file name is not a plain file name.");
        }
        if (expectedArchive && Archives::NormalizeName(recordedName) != Archives::NormalizeName(*expectedArchive)) {
            throw ArgumentError("origin saved file name [" + recordedName + "] is not the archive " + *expectedArchive +
                                ".");
        }
    }

    template <class T>
    static ArchiveResolver For(std::optional<std::string> expected = std::nullopt) {
        ArchiveResolver resolver;
        resolver.Get = [](const std::string& fileName) -> std::shared_ptr<IArchive> {
            return Archives::GetArchive<T>(fileName);
        };
        resolver.GetAsync = [](std::string fileName) -> engine::Task<std::shared_ptr<IArchive>> {
            std::shared_ptr<IArchive> archive = co_await Archives::GetArchiveAsync<T>(std::move(fileName));
            co_return archive;
        };
        resolver.expectedArchive = std::move(expected);
        return resolver;
    }
};

/// A backup store. Operations start and complete on the main thread and never throw: every failure is
/// in the result's Exception.
class IBackupService {
public:
    virtual ~IBackupService() = default;

    /// Whether the store can be used now.
    virtual bool Available() = 0;
    /// Whether the user is signed in to the store.
    virtual bool Authenticated() = 0;
    /// Stores the archive's bytes (IArchive::ReadAllAsync) under the save point with the next commit id
    /// and the archive's file name; Data is the new metadata.
    virtual engine::Task<BackupRequestResult<SavedMetaData>> BackupArchive(std::shared_ptr<IArchive> archive,
                                                                           std::string savePoint) = 0;
    /// The save points the store holds, in the store's order.
    virtual engine::Task<BackupRequestResult<SavedMetaDataList>> GetBackupSavePoints() = 0;
    /// Writes the save point's bytes into the archive of kind T named with the backup
    /// (IArchive::WriteAllAsync); Data is the save point's metadata.
    template <class T>
    engine::Task<BackupRequestResult<SavedMetaData>> RestoreArchiveBackup(std::string savePoint) {
        return RestoreArchiveBackup(std::move(savePoint), ArchiveResolver::For<T>());
    }
    /// The same, refusing a backup recorded for any archive but `expectedArchive`.
    template <class T>
    engine::Task<BackupRequestResult<SavedMetaData>> RestoreArchiveBackup(std::string savePoint,
                                                                          std::string expectedArchive) {
        return RestoreArchiveBackup(std::move(savePoint), ArchiveResolver::For<T>(std::move(expectedArchive)));
    }
    virtual engine::Task<BackupRequestResult<SavedMetaData>> RestoreArchiveBackup(std::string savePoint,
                                                                                  ArchiveResolver resolver) = 0;
};

} // namespace runtime
