#pragma once

#include "engine/core/Task.h"
#include "game/foundation/hub/DailyTaskRecord.h"
#include "progression/rewards/RewardData.h"
#include "progression/tasks/TaskConfig.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {
struct GameSettings;

// The stored form of the record: the seven members in field order, compact; a missing member keeps
// its new-record value, a member of the wrong kind fails the read.
void to_json(nlohmann::ordered_json& json, const TaskUserData& data);
void from_json(const nlohmann::ordered_json& json, TaskUserData& data);
} // namespace game

namespace game::progression {

/// The schedule of the settings asset ("taskConfigSettings").
struct TaskConfigSettings {
    std::vector<TaskData> tasks;
    std::vector<RewardData> rewards;
    std::vector<SystemTypeData> datas;

    /// Reads the asset's object; an element that is not of the expected shape is logged and left out.
    static TaskConfigSettings FromJson(const nlohmann::json& json);
};

/// The daily tasks: the indexed schedule, the player's record ("taskuserdata") and the per-level
/// counters, over the record, counters and current task kind that game/foundation keeps for the
/// victory window and the backup. Every lookup of the current entry is checked: a record pointing
/// past the schedule gives nothing (and one error line) instead of failing the caller. Main thread.
class TaskSystemManager : public DailyTaskRecord {
public:
    static constexpr int DayTaskCount = 7;
    static constexpr std::string_view ArchiveName = "taskuserdata";
    static constexpr std::string_view KeyTaskSystemAddCount = "TaskSystemAddCount";
    /// The top level index from which the tasks unlock.
    static constexpr int UnlockTopLevel = 7;

    using DayMap = std::map<std::int32_t, std::vector<SystemData>>;

    static const std::map<std::string, TaskData>& taskDataDic();
    static const std::map<std::string, RewardData>& rewardDataDic();
    static const std::map<EnumSystemDataType, DayMap>& systemDataDic();

    /// Indexes `settings.taskConfigSettings`. Raises the argument errors "参数错误！GameSettings 不可为空!"
    /// and "参数错误！TaskConfigSettings 不可为空!" (changing nothing); a group with an unknown name is
    /// logged and left out, so the rest of the settings flush goes on.
    static void SaveSettings(const GameSettings* settings);
    /// Authored category 1 GOLD, 2 BOMB, 3 ROCKET, 4 H_LASER, 5 NECTAR, anything else GOLD.
    static std::int32_t RewardTypeConvert(std::int32_t category);

    /// Reads the archive; a missing or unreadable one gives a new record (an unreadable file is set
    /// aside as ".corrupt" by the archive).
    static engine::Task<void> LoadUserData();
    /// Stores the record; a failed write is logged.
    static engine::Task<void> SaveUserData();

    /// The current entry: group `taskType`, day `rank`, position `indexTask`; nullptr when the
    /// schedule has none there.
    static const SystemData* GetCurrentSysstemData();
    /// The task the current entry names; nullptr when there is no entry or the id is unknown.
    static const TaskData* GetCurrentTaskData();
    /// The current entry's rewards in written order; nothing when there is no entry, it names no
    /// reward, or one of its ids is unknown.
    static std::optional<std::vector<RewardData>> GetCurrentRewardData();

    /// Every counter back to 0: a level's play starts.
    static void StartLevel();
    /// The unlock record of `today`, saved without waiting, and its report.
    static void UnlockRecord(std::int32_t today);
    /// Moves the record on to a new day (one step however many days passed), then saves it.
    static engine::Task<void> RefreshDayTask();
    /// Grants each reward to the player and reports it under "daily_task" (isTask) or
    /// "daily_challenge_reward".
    static void RewardTask(const std::vector<RewardData>& rewards, bool isTask);
    /// The title of a task kind given its target; "" for any other kind.
    static std::string GetTaskTitle(std::int32_t type, std::int32_t number);
    /// Hands the current task's kind to the victory window (none when the lookup fails).
    static void SyncCurrentTask();

    /// Whole days from 1970-01-01 00:00 to a local wall-clock time, truncated toward zero.
    static std::int32_t DayNumberOfLocalMs(std::int64_t localMs);
    /// Today's day number from the engine's wall clock and zone.
    static std::int32_t TodayDayNumber();
    /// "hh:mm:ss" from now to the next local midnight.
    static std::string CountdownToMidnight();

    static void SendDailyTask_PV();
    static void SendDailyTaskInfo_PV();
    static void SendDailyTaskInfoDone(std::string_view how);
    static void SendDailyRewardGet(bool isDa);

    /// Fills the counters' seams, the record's save seam, the settings slot and the record's load.
    static void InstallSeams();
    static void ResetForTests();
};

} // namespace game::progression
