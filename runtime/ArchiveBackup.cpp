/*
 * Maps a backup source to a newly created service that the caller owns; a value outside both
 * cases, such as a cast integer, throws with its number.
 */
#include "runtime/ArchiveBackup.h"

#include "runtime/GoogleCloudBackupService.h"
#include "runtime/LocalBackupServiceImpl.h"
#include "runtime/LogCache.h"

namespace runtime {

std::unique_ptr<IBackupService> ArchiveBackup::GetService(BackupSource source) {
    switch (source) {
    case BackupSource::Local: return std::make_unique<LocalBackupServiceImpl>();
    case BackupSource::Cloud: return std::make_unique<GoogleCloudBackupService>();
    }
    throw devtools::ArgumentOutOfRangeException("source", static_cast<std::int64_t>(source));
}

} // namespace runtime
