/*
 * Moves the player's progress between the device and a cloud slot in both directions.
 * FetchCoreBackup lists the slot, downloads a copy with a higher commit id into BackupArchive and,
 * if it is valid, raises KeyRestoreNeeded; ShouldShowRestoreDialog and RestoreBackup then read
 * that archive. BackupCoreData goes the other way: Collect gathers the live state, and BackupOnce
 * puts it into the same archive and uploads it. Because both directions share the archive and the
 * preferences, the Flight flags keep them from overlapping. Initialize has to finish first, since
 * fetch and backup return early without the two archives.
 */
#include "game/foundation/backup/BackupManager.h"

#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/DailyTaskRecord.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "runtime/archives/Archives.h"
#include "runtime/async/AsyncLatch.h"
#include "runtime/backup/ArchiveBackup.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

using engine::PlayerPrefs;

// Stored preferences of the progress a backup carries.
constexpr std::string_view KeyHaveFreeAD = "haveFreeAD";
// Like the other keys here, read by Collect and written back by RestoreBackup under the same name;
// after a rename, values already stored on a device would read as the default 0.
constexpr std::string_view KeyUserActionScore = "UserActionScore";
constexpr std::string_view KeyLastWeekOfYear = "lastWeekOfYear";
constexpr std::string_view KeyDaysOfWeek = "daysOfWeek";
constexpr std::string_view KeyTurnTableDay = "TurnTableDay";
constexpr std::string_view KeyTurnTableCount = "TurnTableCount";

struct ServiceSlot {
    // Separates "not tried yet" from "tried and failed": a null service with this flag set is
    // final, so creation is not repeated on each call.
    bool made = false;
    std::unique_ptr<runtime::IBackupService> service;
};

// A function-local static, built on first use, so it does not depend on the initialisation order
// of other source files.
ServiceSlot& Service() {
    static ServiceSlot slot;
    return slot;
}

/// The single-flight state of backups and the fetch.
struct Flight {
    // Set as soon as a fetch is accepted, even while it still waits for a running backup, so new
    // triggers queue behind it.
    bool fetching = false;
    bool backingUp = false;
    /// A trigger came while something ran: one more backup follows.
    bool pending = false;
    /// Set when the running backup sequence ends.
    std::shared_ptr<runtime::AsyncLatch> backupsDone;
};

Flight& Runs() {
    static Flight flight;
    return flight;
}

void Info(std::string_view message) { Quenmark::Log::I(BackupManager::Tag, message); }
void Error(std::string_view message) {
    Quenmark::Log::E(std::string(BackupManager::Tag) + "::" + std::string(message));
}

// Covers both a missing and an empty message, so the log lines built from it do not end blank.
std::string MessageOr(const runtime::BackupRequestResult<>& result) {
    auto message = result.ExceptionMessage();
    return message && !message->empty() ? *message : std::string("无");
}

/// The live level records (the "levelRecord" archive), nullptr before they are loaded.
std::shared_ptr<runtime::IObjectArchive<SavesArchive>> LevelRecords() { return LevelResources::Assets().LevelRecord; }

} // namespace

runtime::IBackupService* BackupManager::BackupService() {
    ServiceSlot& slot = Service();
    if (!slot.made) {
        // Set before the attempt, so a throwing GetService also counts as made and leads to
        // nullptr from then on.
        slot.made = true;
        try {
            slot.service = runtime::ArchiveBackup::GetService(runtime::BackupSource::Cloud);
        } catch (const std::exception& error) {
            Error(std::string("no cloud backup service: ") + error.what());
            slot.service.reset(); // the game runs on without a cloud copy
        } catch (...) {
            Error("no cloud backup service: an unknown error");
            slot.service.reset();
        }
    }
    return slot.service.get();
}

// A queued follow-up alone does not count; pending is not looked at.
bool BackupManager::IsBusy() noexcept { return Runs().fetching || Runs().backingUp; }

void BackupManager::ResetForTests() {
    // Assigned in place, so a reference taken earlier through Service() or Runs() still points at
    // a living object.
    Service() = ServiceSlot{};
    Runs() = Flight{};
    BackupPreference.reset();
    BackupArchive.reset();
}

namespace {
const engine::ResetOnce resetBackupManager{"game::BackupManager", [] { BackupManager::ResetForTests(); }};
} // namespace

void BackupManager::SetBackupServiceForTests(std::unique_ptr<runtime::IBackupService> service) {
    // Marks the slot as made so that BackupService() does not replace the given store; passing
    // nullptr therefore stands for a device without a cloud service.
    Service().made = true;
    Service().service = std::move(service);
}

engine::Task<void> BackupManager::Initialize() {
    BackupService();
    BackupPreference =
        co_await runtime::Archives::GetArchiveAsync<runtime::IPreferenceArchive>(std::string(PreferenceName));
    BackupArchive = co_await runtime::Archives::GetArchiveAsync<CoreArchive>(std::string(ArchiveName));
    // The records object is not stored: without this, a copy downloaded in an earlier run would count
    // no records until a fetch reaches its check, and the offer would drop it.
    if (BackupData* stored = BackupArchive->MemoryValue()) {
        stored->OverWriteMetas();
    }
}

engine::Task<void> BackupManager::FetchCoreBackup() {
    Flight& runs = Runs();
    // A second caller returns at once and does not wait for the fetch already under way.
    if (runs.fetching) {
        co_return;
    }
    // Raised before the wait below: RunBackups sees it after its current pass and stops looping,
    // leaving any follow-up to run after this fetch.
    runs.fetching = true;
    if (runs.backingUp && runs.backupsDone) {
        // The local shared_ptr keeps the latch alive during the wait, even if backupsDone is
        // replaced meanwhile.
        auto done = runs.backupsDone;
        co_await *done;
    }
    // A failure ends here as a log line, so control goes on to clear fetching and start the queued
    // backup.
    try {
        co_await FetchOnce();
    } catch (const std::exception& e) {
        Error(fmt::format("fetching the cloud copy failed: {0}", e.what()));
    }
    runs.fetching = false;
    // Picks up triggers that came during the fetch as well as a follow-up that RunBackups left
    // behind; however many there were, one sequence starts.
    if (runs.pending && !runs.backingUp) {
        engine::Forget(RunBackups());
    }
}

engine::Task<void> BackupManager::FetchOnce() {
    runtime::IBackupService* service = BackupService();
    if (service == nullptr) {
        Info("获取备份服务失败");
        co_return;
    }
    // Local shared_ptr copies hold both archives across the awaits below, whatever happens to the
    // static members.
    auto preference = BackupPreference;
    auto archive = BackupArchive;
    if (!preference || !archive) {
        co_return;
    }
    runtime::BackupRequestResult<runtime::SavedMetaDataList> list = co_await service->GetBackupSavePoints();
    // Asked after the listing but before its result is checked, so a login is reported even when
    // the listing failed.
    if (service->Authenticated()) {
        Analytics::Get().OnLoginSuccess();
        Analytics::Get().OnFetchSuccess(list.Success());
    }
    if (!list.Success()) {
        Info("拉取备份文件列表失败,exception=" + MessageOr(list));
        co_return;
    }
    if (!list.Data) {
        Info("备份文件列表拉取成功，云端无备份");
        // With false stored, BackupOnce passes both of its cloud guards, so a first upload can go
        // out although CommitId is still -1.
        preference->SetBool(KeyCloudBackupState, false);
        co_await preference->WaitForCompletion();
        co_return;
    }
    auto found = std::find_if(list.Data->begin(), list.Data->end(), [](const runtime::SavedMetaData& meta) {
        return meta != nullptr && meta->SavedPoint() == SavePoint;
    });
    if (found == list.Data->end()) {
        Info("备份文件列表拉取成功，云端无核心数据备份");
        preference->SetBool(KeyCloudBackupState, false);
        co_await preference->WaitForCompletion();
        co_return;
    }
    preference->SetBool(KeyCloudBackupState, true);
    const std::int32_t cloudId = (*found)->CommitId();
    Info(fmt::format("备份文件列表拉取成功，云端有备份,CommitId={0}", cloudId));

    const std::int32_t localId = preference->GetInt(KeyCommitId, -1);
    bool downloaded = false;
    // With local id 7 and cloud id 7 or 5 nothing is downloaded; with local 3 and cloud 7 it is.
    // The first test keeps the default -1 from counting as up to date even against a negative
    // cloud id.
    if (localId >= 0 && localId >= cloudId) {
        Info(fmt::format("本地备份文件CommitId={0},已是最新，不需要再下载云端", localId));
    } else {
        Info(fmt::format("本地备份文件CommitId={0},低于云端，开始下载云端地", localId));
        Analytics::Get().OnSaveDemand();
        // Only into the core archive, whatever file name the slot's description carries.
        auto restored =
            co_await service->RestoreArchiveBackup<CoreArchive>(std::string(SavePoint), std::string(ArchiveName));
        if (!restored.Success()) {
            Info("备份文件从云端下载失败.exception=>" + MessageOr(restored));
            co_return;
        }
        Info("备份文件从云端下载成功");
        downloaded = true;
    }

    // The checks run on whatever the archive holds, whether just downloaded or kept from an
    // earlier start.
    BackupData* copy = archive->MemoryValue();
    if (copy != nullptr) {
        copy->OverWriteMetas();
    }
    std::optional<std::string> invalid;
    // Invalid() is asked only when there are records to check; a missing copy or one without
    // records is turned down by the next condition without a reason text.
    if (copy != nullptr && copy->LevelMetas() && copy->LevelMetas()->Count() >= 1) {
        invalid = copy->Invalid();
    }
    if (copy == nullptr || !copy->LevelMetas() || copy->LevelMetas()->Count() < 1 || invalid) {
        if (invalid) {
            Info("rejected: " + *invalid);
        }
        // Examined: this version is not downloaded again, and nothing is offered.
        Info("备份文件破损，解析失败，跳过此版本");
        // Storing the id of a rejected copy also lifts the "not examined" guard in BackupOnce. For
        // cloud id 7, the next fetch finds 7 >= 7 and skips the download, and the device may
        // upload again.
        preference->SetInt(KeyCommitId, cloudId);
        preference->SetBool(KeyRestoreNeeded, false);
        co_await preference->WaitForCompletion();
        co_return;
    }
    // Only a fresh download raises the offer. Without this test, a copy the player has already
    // turned down would be offered again at the next fetch.
    if (downloaded) {
        preference->SetInt(KeyCommitId, cloudId);
        preference->SetBool(KeyRestoreNeeded, true);
        co_await preference->WaitForCompletion();
    }
    Info(fmt::format("备份文件校验成功，关卡数据{0}", copy->LevelMetas()->Count()));
}

void BackupManager::BackupCoreData() {
    Info("触发备份服务--->");
    Flight& runs = Runs();
    if (runs.fetching || runs.backingUp) {
        // One follow-up, after what runs now; it checks its guards again then.
        runs.pending = true;
        return;
    }
    engine::Forget(RunBackups());
}

engine::Task<void> BackupManager::RunBackups() {
    Flight& runs = Runs();
    runs.backingUp = true;
    auto done = std::make_shared<runtime::AsyncLatch>();
    runs.backupsDone = done;
    do {
        // Cleared before the pass, so a trigger during the upload sets it again and its progress
        // gets into another pass. Three triggers during one upload still make one extra pass.
        runs.pending = false;
        try {
            co_await BackupOnce();
        } catch (const std::exception& e) {
            Error(fmt::format("backup failed: {0}", e.what()));
        }
        // A fetch that started meanwhile waits for this sequence and runs the follow-up after itself.
    } while (runs.pending && !runs.fetching);
    // Cleared before the latch opens: a fetch resumed by Set() tests this flag at its end before
    // it starts the follow-up.
    runs.backingUp = false;
    done->Set();
}

BackupData BackupManager::Collect() {
    BackupData data;
    // Without a role these fields keep their defaults; BackupOnce checks for a role before it
    // calls this. The pairs, such as bombCount with BoomCount and rocketCount with VLaserCount,
    // are mirrored in RestoreBackup, so a change here needs the same change there.
    if (RoleComponent* role = GameManager::Role()) {
        data.levelRanklid = role->LevelRanklid();
        data.goldAmount = role->GoldAmount();
        data.bombCount = role->BoomCount();
        data.nectarCount = role->PaintCount();
        data.laserCount = role->HLaserCount();
        data.rocketCount = role->VLaserCount();
        data.bombUnlocked = role->BoomLock();
        data.nectarUnlocked = role->PaintLock();
        data.laserUnlocked = role->HLaserLock();
        data.rocketUnlocked = role->VLaserLock();
    }
    data.removeAd = PlayerPrefs::GetInt(KeyHaveFreeAD, 0) == 1;
    data.goldPigProgress = hooks::Call(FoundationServices::Get().PiggyGoldCount);
    data.playerAbility = PlayerPrefs::GetFloat(KeyUserActionScore, 0);
    data.lastSignWeek = PlayerPrefs::GetInt(KeyLastWeekOfYear, 0);
    data.weekSignFlag = PlayerPrefs::GetInt(KeyDaysOfWeek, 0);
    data.turnTableDay = PlayerPrefs::GetInt(KeyTurnTableDay, 0);
    data.turnTableCount = PlayerPrefs::GetInt(KeyTurnTableCount, 0);
    auto records = LevelRecords();
    // Stays empty while the level records are not loaded; otherwise it is a copy, so the backup
    // does not share the live records object.
    std::optional<SavesArchive> saves;
    if (records != nullptr && records->MemoryValue() != nullptr) {
        saves = *records->MemoryValue();
    }
    data.SetLevelMetas(saves);
    // A count of records, not a level number: 25 records give 25, which RestoreBackup turns into
    // topmost level 26.
    data.maxLevel = saves ? saves->Count() : 0;
    data.backupServiceCode = BackupData::BackupServiceCode;
    data.guideFlags = GuideComponent::GetAllFlags();
    const TaskUserData& task = DailyTaskRecord::taskUserData;
    data.task_CurrentDay = task.currentDay;
    data.task_Rank = task.rank;
    data.task_TaskType = task.taskType;
    data.task_IndexTask = task.indexTask;
    data.task_Count = task.count;
    data.task_IsUnLock = task.isUnLock;
    data.task_IsTaskFinish = task.isTaskFinish;
    hooks::Call(FoundationServices::Get().BackUpDailyChallenge, data);
    return data;
}

engine::Task<void> BackupManager::BackupOnce() {
    runtime::IBackupService* service = BackupService();
    if (service == nullptr) {
        Info("备份服务为空。");
        co_return;
    }
    if (!service->Available()) {
        Info("备份服务不可用。");
        co_return;
    }
    auto preference = BackupPreference;
    auto archive = BackupArchive;
    if (!preference || !archive || GameManager::Role() == nullptr) {
        co_return; // start-up has not got this far
    }
    // The default true is the cautious one: until a listing has shown an empty slot, a copy is
    // assumed to exist. On a fresh install this gives true with CommitId -1, and the upload is
    // skipped.
    const bool cloudHasCopy = preference->GetBool(KeyCloudBackupState, true);
    // The upload below starts by replacing the archive's value, so going on here would also
    // destroy the downloaded copy that the restore window is about to offer.
    if (cloudHasCopy && preference->GetBool(KeyRestoreNeeded, false)) {
        co_return; // a downloaded newer copy waits for the player's choice
    }
    if (cloudHasCopy && preference->GetInt(KeyCommitId, -1) < 0) {
        // The cloud may hold progress this device has never looked at (a reinstall whose fetch has
        // not succeeded yet): uploading now could replace it with less.
        Info("cloud copy not examined yet; backup skipped");
        co_return;
    }

    BackupData data = Collect();
    // Read before data is moved into the archive; the success event needs it after the upload.
    const int levelCount = data.maxLevel;
    archive->SetValue(std::move(data));
    co_await archive->Save();
    auto result = co_await service->BackupArchive(archive, std::string(SavePoint));
    if (result.Success()) {
        Info("Backup save point succeed");
    } else {
        Info("Backup save point failed.reason=>" + result.ExceptionMessage().value_or(""));
    }
    // Data may be absent or hold a null pointer, so both are tested before the commit id is read.
    if (result.Success() && result.Data && *result.Data) {
        // Recording the id of the device's own upload makes the next fetch see equal ids, so it
        // does not download and offer this very copy.
        preference->SetInt(KeyCommitId, (*result.Data)->CommitId());
        co_await preference->WaitForCompletion();
        Info("备份上传成功----->");
        RoleComponent* role = GameManager::Role();
        Analytics::Get().OnSaveSuccess(levelCount, role != nullptr ? role->GoldAmount() : 0);
    }
}

// Not a pure query: when the copy is not ahead it clears KeyRestoreNeeded, which also lets
// BackupOnce upload again.
bool BackupManager::ShouldShowRestoreDialog() {
    auto preference = BackupPreference;
    if (!preference || !preference->GetBool(KeyRestoreNeeded, false)) {
        return false;
    }
    const int count = GetBackupLevelCount();
    RoleComponent* role = GameManager::Role();
    // A missing role counts as level 0. With topmost level 12, a copy of 20 records is offered;
    // with topmost level 20 it is dropped, as equal is not ahead.
    if (std::max(0, role != nullptr ? role->TopestLevel() : 0) < count) {
        return true;
    }
    // Not ahead of the device: dropped without asking.
    preference->SetBool(KeyRestoreNeeded, false);
    return false;
}

engine::Task<bool> BackupManager::RestoreBackup() {
    Info("解发本地关卡还原。。。。");
    BackupData* stored = BackupArchive ? BackupArchive->MemoryValue() : nullptr;
    if (stored == nullptr) {
        co_return false;
    }
    // Everything is checked before anything changes: a copy that cannot be applied whole is not
    // applied at all.
    BackupData copy = *stored;
    // Rebuilds the records object in the working copy; the record checks below read it.
    copy.OverWriteMetas();
    RoleComponent* role = GameManager::Role();
    auto records = LevelRecords();
    if (role == nullptr || records == nullptr) {
        Info("the profile or the level records are not loaded; nothing restored");
        co_return false;
    }
    if (!copy.LevelMetas() || copy.LevelMetas()->Count() < 1) {
        Info("the cloud copy holds no level records; nothing restored");
        co_return false;
    }
    if (auto invalid = copy.Invalid()) {
        Info("the cloud copy is damaged (" + *invalid + "); nothing restored");
        co_return false;
    }

    // From here to the first save there is no co_await, so the coroutine does not suspend with
    // only part of the copy applied.
    role->SetLevelRanklid(copy.levelRanklid);
    role->SetGoldAmount(copy.goldAmount);
    role->SetBoomCount(copy.bombCount);
    role->SetPaintCount(copy.nectarCount);
    role->SetHLaserCount(copy.laserCount);
    role->SetVLaserCount(copy.rocketCount);

    TaskUserData& task = DailyTaskRecord::taskUserData;
    task.currentDay = copy.task_CurrentDay;
    task.rank = copy.task_Rank;
    task.taskType = copy.task_TaskType;
    task.indexTask = copy.task_IndexTask;
    task.count = copy.task_Count;
    task.isUnLock = copy.task_IsUnLock;
    task.isTaskFinish = copy.task_IsTaskFinish;

    hooks::Call(FoundationServices::Get().RestoreDailyChallenge, copy);

    hooks::Call(FoundationServices::Get().RestorePiggyGoldCount, copy.goldPigProgress);
    PlayerPrefs::SetFloat(KeyUserActionScore, copy.playerAbility);
    hooks::Call(FoundationServices::Get().RestoreAdRemoval, copy.removeAd);
    PlayerPrefs::SetInt(KeyHaveFreeAD, copy.removeAd ? 1 : 0);

    GuideComponent::OverrideFlags(copy.guideFlags);

    role->SetBoomLock(copy.bombUnlocked);
    role->SetPaintLock(copy.nectarUnlocked);
    role->SetHLaserLock(copy.laserUnlocked);
    role->SetVLaserLock(copy.rocketUnlocked);

    // maxLevel lies within the records (Invalid), so the sum cannot overflow.
    role->SetTopestLevel(std::max(role->TopestLevel(), copy.maxLevel + 1));
    // With topmost level 12 and a copy's maxLevel of 30, level 31 is set and becomes current; with
    // topmost level 40, 40 is kept, so a restore does not lower it.
    role->CurrentLevel = role->TopestLevel();

    PlayerPrefs::SetInt(KeyLastWeekOfYear, copy.lastSignWeek);
    PlayerPrefs::SetInt(KeyDaysOfWeek, copy.weekSignFlag);
    PlayerPrefs::SetInt(KeyTurnTableDay, copy.turnTableDay);
    PlayerPrefs::SetInt(KeyTurnTableCount, copy.turnTableCount);

    // Done ahead of PlayerPrefs::Save() below, so the deletions and the restored values go out in
    // one save.
    ClearOrigData();

    // An existing records object is overwritten in place, so code holding a pointer to it sees the
    // restored records; a new value is set only when there is none.
    if (SavesArchive* live = records->MemoryValue()) {
        live->Overwrite(&*copy.LevelMetas());
    } else {
        records->SetValue(*copy.LevelMetas());
    }

    // Everything is applied in memory; the stores are written last.
    try {
        // From here on a failed write is logged and the result stays true: the game already runs
        // on the restored state, and false would tell the caller that nothing had changed.
        co_await hooks::CallOr(FoundationServices::Get().SaveTaskUserData, engine::CompletedTask());
    } catch (const std::exception& e) {
        Error(fmt::format("saving the restored daily tasks failed: {0}", e.what()));
    }
    if (!co_await records->Save()) {
        Error("saving the restored level records failed: " + records->LastSaveError().value_or(""));
    }
    if (!PlayerPrefs::Save()) {
        Error("saving the restored preferences failed");
    }
    co_return true;
}

void BackupManager::OnPostRestore() {
    // The archive is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, while captures would be gone once this function returns and the lambda is destroyed.
    auto clear = [](std::shared_ptr<runtime::IPreferenceArchive> preference) -> engine::Task<void> {
        if (!preference) {
            co_return;
        }
        preference->SetBool(KeyRestoreNeeded, false);
        co_await preference->WaitForCompletion();
    };
    engine::Forget(clear(BackupPreference));
}

// BackupOnce puts the device's own progress into the same archive, so after an upload run this
// counts those records and not a downloaded copy's.
int BackupManager::GetBackupLevelCount() {
    const BackupData* stored = BackupArchive ? BackupArchive->MemoryValue() : nullptr;
    if (stored == nullptr || !stored->LevelMetas()) {
        return 0;
    }
    return stored->LevelMetas()->Count();
}

int BackupManager::GetBackupCoins() {
    const BackupData* stored = BackupArchive ? BackupArchive->MemoryValue() : nullptr;
    return stored != nullptr ? stored->goldAmount : 0;
}

void BackupManager::ClearOrigData() {
    // None of these keys is among those RestoreBackup writes, so the call cannot undo a restored
    // value.
    for (std::string_view key : {"OpenBoxLevel", "LevelDialogGuide", "SeasonEmitBubbles", "PiggyBankVictoryStarCount",
                                 "ShowLevelClear", "TaskSystemAddCount", "need_daily_calendar_guide"}) {
        PlayerPrefs::DeleteKey(key);
    }
}

} // namespace game
