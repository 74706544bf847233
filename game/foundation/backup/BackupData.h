#pragma once

#include "engine/formats/Nrbf.h"
#include "game/foundation/levels/SavesArchive.h"
#include "runtime/archives/BinaryArchive.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The cloud copy of the player's core progress, kept in the binary archive "bubble_core_archive".
///
/// Stored form: the [MS-NRBF] object graph of class "Backup.BackupData" (library "BubbleGame") with
/// exactly these members, in this order, each under its own name: int (Int32), bool (Boolean), float
/// (Single), byte[] (Byte array), int[] (Int32 array; null for an absent array). The level records
/// cache is not stored. The stream comes from the cloud, so the reader accepts this layout only and
/// caps every array; Invalid() then checks the values before anything is restored from them.
class BackupData {
public:
    static constexpr std::int32_t BackupServiceCode = 1;
    static constexpr std::string_view ClassName = "Backup.BackupData";
    static constexpr std::string_view LibraryName = "BubbleGame";

    /// Caps of the stored arrays: far above what a player reaches, low enough to bound a hostile copy.
    static constexpr std::size_t MaxLevelRecords = 100000;
    static constexpr std::size_t MaxFlagWords = 16;
    static constexpr std::size_t MaxMonthDays = 31;
    /// Coins and booster counts a copy may carry: room below INT32_MAX for what the game adds.
    static constexpr std::int32_t MaxCount = 1000000000;

    std::int32_t levelRanklid = 0;
    std::int32_t goldAmount = 0;
    std::int32_t bombCount = 0;
    std::int32_t nectarCount = 0;
    std::int32_t laserCount = 0;
    std::int32_t rocketCount = 0;
    bool removeAd = false;
    std::int32_t goldPigProgress = 0;
    float playerAbility = 0;
    std::int32_t lastSignWeek = 0;
    std::int32_t weekSignFlag = 0;
    std::int32_t turnTableDay = 0;
    std::int32_t turnTableCount = 0;
    /// The level records in their byte form (SavesArchive).
    std::optional<std::vector<std::uint8_t>> levelMetas;
    std::int32_t maxLevel = 0; ///< the number of level records
    std::int32_t backupServiceCode = 0;
    std::optional<std::vector<std::int32_t>> guideFlags;
    bool bombUnlocked = false;   ///< the profile's BoomLock, as it stands
    bool nectarUnlocked = false; ///< PaintLock
    bool laserUnlocked = false;  ///< HLaserLock
    bool rocketUnlocked = false; ///< VLaserLock
    std::int32_t task_CurrentDay = 0;
    std::int32_t task_Rank = 0;
    std::int32_t task_TaskType = 0;
    std::int32_t task_IndexTask = 0;
    std::int32_t task_Count = 0;
    bool task_IsUnLock = false;
    bool task_IsTaskFinish = false;
    std::int32_t dailyChallenge_CurrentMonth = 0;
    std::int32_t dailyChallenge_CompleteMonthCount = 0;
    std::int32_t dailyChallenge_OpenBoxCount = 0;
    std::int32_t dailyChallenge_CompleteAllCount = 0;
    /// Year, month, then the month's day list: the previous calendar month and the current one.
    std::optional<std::vector<std::int32_t>> dailyChallenge_LastMonthDay;
    std::optional<std::vector<std::int32_t>> dailyChallenge_CurrentMonthDay;
    /// The ad-day lists of those months, without year and month.
    std::optional<std::vector<std::int32_t>> dailyChallenge_LastMonthDayAD;
    std::optional<std::vector<std::int32_t>> dailyChallenge_CurrentMonthDayAD;

    /// The level records object; absent until SetLevelMetas or OverWriteMetas.
    const std::optional<SavesArchive>& LevelMetas() const noexcept { return _saves; }
    /// Keeps the object and stores its byte form in levelMetas (an empty array when it is absent).
    void SetLevelMetas(std::optional<SavesArchive> saves);
    /// Rebuilds the object from levelMetas (absent when levelMetas is absent). A record read from the
    /// archive needs this before LevelMetas is usable.
    void OverWriteMetas();

    /// Why the record must not be restored, or nothing when it may: the level records decode exactly,
    /// maxLevel is within them, coins and counts lie in [0, MaxCount], playerAbility is finite and
    /// each month list is empty or starts with a year (1-9999) and a month (1-12). Call after
    /// OverWriteMetas. The remaining values are stored as they are and are not checked.
    std::optional<std::string> Invalid() const;

    /// Equal stored members (the records object is not compared).
    friend bool operator==(const BackupData& a, const BackupData& b);

private:
    std::optional<SavesArchive> _saves;
};

} // namespace game

/// The stored form of BackupData in the binary archive kind.
template <>
struct runtime::NrbfCodec<game::BackupData> {
    static engine::NrbfValue Encode(const game::BackupData& value);
    /// Nothing unless the graph is exactly the record's layout with every array within its cap.
    static std::optional<game::BackupData> Decode(const engine::NrbfValue& graph);
    /// A record of a few dozen members and at most a few megabytes.
    static engine::NrbfLimits Limits();
};
