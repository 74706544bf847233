#pragma once

#include <functional>

namespace game {

class BackupData;

/// The daily challenge as the core-progress backup reads and restores it; the progression layer
/// installs both. Until then a backup carries no daily-challenge values and a restore changes nothing.
class DailyChallengeManager {
public:
    /// Fills the daily-challenge members of the record.
    static void BackData(BackupData& data) {
        if (BackDataHandler) {
            BackDataHandler(data);
        }
    }
    /// Takes the daily-challenge members of a validated record.
    static void RestoreBackup(const BackupData& data) {
        if (RestoreBackupHandler) {
            RestoreBackupHandler(data);
        }
    }

    static inline std::function<void(BackupData&)> BackDataHandler;
    static inline std::function<void(const BackupData&)> RestoreBackupHandler;
};

} // namespace game
