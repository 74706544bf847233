/*
 * Maps a backup source to a newly made service that the caller owns.
 */
#include "runtime/backup/ArchiveBackup.h"

#include "runtime/backup/GoogleCloudBackupService.h"
#include "runtime/backup/LocalBackupServiceImpl.h"
#include "runtime/log/LogCache.h"

namespace runtime {

std::unique_ptr<IBackupService> ArchiveBackup::GetService(BackupSource source) {
    switch (source) {
    case BackupSource::Local: return std::make_unique<LocalBackupServiceImpl>();
    case BackupSource::Cloud: return std::make_unique<GoogleCloudBackupService>();
    }
    // Reached only by a value cast from outside the enumeration, such as 2, since both named cases
    // return.
    throw devtools::ArgumentOutOfRangeException("source", static_cast<std::int64_t>(source));
}

} // namespace runtime
