#pragma once

#include "engine/core/Task.h"
#include "game/foundation/backup/BackupData.h"
#include "runtime/archives/ArchiveTypes.h"
#include "runtime/backup/IBackupService.h"

#include <memory>
#include <string_view>

namespace game {

/// The cloud copy of the player's core progress: at start-up it looks whether the saved-game slot
/// holds a newer copy than the one the device last wrote and downloads it into BackupArchive; the
/// restore window then lets the player choose; after each moment that changes progress the
/// device's progress is uploaded. Static; main thread only.
///
/// The device's view of the slot lives in "backup_preference": "CommitId" (-1: the id the device last
/// uploaded or examined), "KeyCloudBackupState" (true: false once a listing showed no core copy) and
/// "KeyRestoreNeeded" (false: a downloaded newer copy waits for the player's choice).
///
/// Runs are single-flight: one backup or fetch at a time. A trigger during a run, or during the fetch
/// (which goes on in the background after the start-up time limit), asks for one more backup after
/// it, which then checks its guards again; so the device never uploads over a copy that is still
/// being downloaded or waits for the player.
class BackupManager {
public:
    static constexpr std::string_view SavePoint = "bubble_core_archive_backup";
    static constexpr std::string_view ArchiveName = "bubble_core_archive";
    static constexpr std::string_view PreferenceName = "backup_preference";
    static constexpr std::string_view KeyCommitId = "CommitId";
    static constexpr std::string_view KeyRestoreNeeded = "KeyRestoreNeeded";
    static constexpr std::string_view KeyCloudBackupState = "KeyCloudBackupState";
    static constexpr std::string_view Tag = "BackupManager";

    using CoreArchive = runtime::IBinaryArchive<BackupData>;

    /// Opens "backup_preference" and "bubble_core_archive"; a copy kept from an earlier start has its
    /// level records rebuilt at once, so a copy still waiting for the player is counted right.
    static engine::Task<void> Initialize();
    /// Looks at the slot and downloads a copy newer than the device's into BackupArchive; a valid
    /// download is then offered. Every failure is logged and changes nothing.
    static engine::Task<void> FetchCoreBackup();
    /// Starts an upload of the device's progress and returns at once; see the class comment.
    static void BackupCoreData();
    /// Whether the restore window should open: a downloaded copy waits and holds more level records
    /// than the device's topmost level. A waiting copy that is not ahead is dropped without asking.
    static bool ShouldShowRestoreDialog();
    /// Checks the whole downloaded copy first and then applies all of it to the game's state: true;
    /// false with nothing changed when there is no copy, it is damaged, or the level records are not
    /// loaded.
    static engine::Task<bool> RestoreBackup();
    /// Starts clearing "KeyRestoreNeeded" and waits for the preference file in the background.
    static void OnPostRestore();
    /// The level records in the copy held by BackupArchive; 0 without one.
    static int GetBackupLevelCount();
    /// The coins of that copy; 0 without one.
    static int GetBackupCoins();
    /// Deletes the stored preferences of features whose state a restore resets.
    static void ClearOrigData();

    /// The cloud store, made at first use; nullptr when it could not be made.
    static runtime::IBackupService* BackupService();
    /// Set by Initialize.
    static inline std::shared_ptr<runtime::IPreferenceArchive> BackupPreference;
    static inline std::shared_ptr<CoreArchive> BackupArchive;

    /// Whether a backup run or the fetch is going on.
    static bool IsBusy() noexcept;
    /// Forgets everything (tests); the next use makes the store again, or uses `service` when given.
    static void ResetForTests();
    static void SetBackupServiceForTests(std::unique_ptr<runtime::IBackupService> service);

private:
    static engine::Task<void> RunBackups();
    static engine::Task<void> BackupOnce();
    static engine::Task<void> FetchOnce();
    /// The device's core progress as it stands.
    static BackupData Collect();
};

} // namespace game
