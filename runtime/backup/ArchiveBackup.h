#pragma once

#include "runtime/backup/IBackupService.h"

#include <memory>

namespace runtime {

/// Where a backup is kept.
enum class BackupSource { Local = 0, Cloud = 1 };

class ArchiveBackup {
public:
    /// A new service on every call: Cloud the saved-game slots, Local the external-storage folder (whose
    /// construction fails when there is no external storage). Any other value raises
    /// ArgumentOutOfRangeException naming "source" with the value.
    static std::unique_ptr<IBackupService> GetService(BackupSource source);
};

} // namespace runtime
