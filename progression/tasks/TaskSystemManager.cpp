/*
 * Keeps the daily task schedule and moves the player's record through it. SaveSettings turns the
 * settings JSON into lookup tables for tasks, rewards and groups of days, and the record's
 * taskType, rank and indexTask then select the current entry, from which tasks, rewards and
 * analytics are read. The tables and the archive live in one State, while the record itself is the
 * shared taskUserData. Whenever the schedule or one of those three values changes, SyncCurrentTask
 * has to run, or the published task kind goes stale. InstallSeams connects other modules to these
 * functions.
 */
#include "progression/tasks/TaskSystemManager.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/field/FieldServices.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/SettingsCheck.h"
#include "game/play/PlayServices.h"
#include "localisation/generated/Locale.h"
#include "runtime/archives/Archives.h"
#include "store/game/OfferTime.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <utility>

namespace game {

// The keys must match those read in from_json, because a key that is not found there is passed
// over without an error.
void to_json(nlohmann::ordered_json& json, const TaskUserData& data) {
    json =
        nlohmann::ordered_json{{"currentDay", data.currentDay},    {"rank", data.rank},   {"taskType", data.taskType},
                               {"indexTask", data.indexTask},      {"count", data.count}, {"isUnLock", data.isUnLock},
                               {"isTaskFinish", data.isTaskFinish}};
}

// A missing key leaves its field as it was, so a record without some of the keys still loads. A
// value of the wrong type throws instead of being converted, and fields read before it have then
// already been overwritten.
void from_json(const nlohmann::ordered_json& json, TaskUserData& data) {
    if (!json.is_object()) {
        throw std::invalid_argument("the task record is not an object");
    }
    auto number = [&json](const char* key, int& field) {
        if (const auto it = json.find(key); it != json.end()) {
            if (!it->is_number_integer()) {
                throw std::invalid_argument(std::string(key) + " is not an integer");
            }
            field = it->get<int>();
        }
    };
    auto flag = [&json](const char* key, bool& field) {
        if (const auto it = json.find(key); it != json.end()) {
            if (!it->is_boolean()) {
                throw std::invalid_argument(std::string(key) + " is not true or false");
            }
            field = it->get<bool>();
        }
    };
    number("currentDay", data.currentDay);
    number("rank", data.rank);
    number("taskType", data.taskType);
    number("indexTask", data.indexTask);
    number("count", data.count);
    flag("isUnLock", data.isUnLock);
    flag("isTaskFinish", data.isTaskFinish);
}

} // namespace game

namespace game::progression {

namespace {

using Archive = runtime::IJsonArchive<TaskUserData>;
using Rewards::RewardType;

constexpr std::int64_t MsPerDay = 86'400'000;
// The position in this array is the enumeration value, so the order must follow
// EnumSystemDataType; the lookups in both directions rely on it.
constexpr std::array<std::string_view, 5> GroupNames{"A1", "A2", "A3", "B2", "B3"};

struct State {
    std::map<std::string, TaskData> tasks;
    std::map<std::string, RewardData> rewards;
    std::map<EnumSystemDataType, TaskSystemManager::DayMap> schedule;
    std::shared_ptr<Archive> archive;
};

// Built on first use, so code that runs during static initialisation can call it too.
State& S() {
    static State state;
    return state;
}

// The schedule goes with the settings flush that filled it: the next start flushes again.
const engine::ResetOnce resetTasks{"progression::TaskSystemManager", [] { TaskSystemManager::ResetForTests(); }};

// Tells a missing key from a wrong one: the first gives the type's zero value, the second logs and
// gives nothing, which makes the caller drop the whole element. A null counts as wrong, not as
// missing. The JSON library converts between number kinds, so 2.5 read as an integer becomes 2
// without an error.
template <typename T>
std::optional<T> Field(const nlohmann::json& element, const char* key, const char* what) {
    const auto it = element.find(key);
    if (it == element.end()) {
        return T{};
    }
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Console::LogError(
            fmt::format("taskConfigSettings: {0}.{1} is not of its kind; the {0} is left out", what, key));
        return std::nullopt;
    }
}

// The fields are all read before the check, so an element with several wrong fields logs each of
// them.
std::optional<TaskData> ReadTask(const nlohmann::json& e) {
    auto id = Field<std::string>(e, "id", "task");
    auto category = Field<std::int32_t>(e, "category", "task");
    auto number = Field<std::int32_t>(e, "number", "task");
    if (!id || !category || !number) {
        return std::nullopt;
    }
    return TaskData{*id, *category, *number};
}

// categoryConvert is not set here; SaveSettings fills it in when it indexes the rewards.
std::optional<RewardData> ReadReward(const nlohmann::json& e) {
    auto id = Field<std::string>(e, "id", "reward");
    auto category = Field<std::int32_t>(e, "category", "reward");
    auto number = Field<std::int32_t>(e, "number", "reward");
    if (!id || !category || !number) {
        return std::nullopt;
    }
    RewardData reward;
    reward.id = *id;
    reward.category = *category;
    reward.number = *number;
    return reward;
}

std::optional<SystemData> ReadEntry(const nlohmann::json& e) {
    auto id = Field<std::int32_t>(e, "id", "entry");
    auto day = Field<std::int32_t>(e, "day", "entry");
    auto number = Field<std::int32_t>(e, "number", "entry");
    auto task = Field<std::string>(e, "task_id", "entry");
    auto reward = Field<std::string>(e, "reward_id", "entry");
    if (!id || !day || !number || !task || !reward) {
        return std::nullopt;
    }
    return SystemData{*id, *day, *number, *task, *reward};
}

// Faults stay local: a bad element is skipped, and a key that is missing or not a list gives an
// empty result. The order of the remaining elements is kept, which matters because an entry's
// place within its day is its task number.
template <typename T, typename Read>
std::vector<T> ReadList(const nlohmann::json& json, const char* key, Read read) {
    std::vector<T> list;
    const auto it = json.find(key);
    if (it == json.end()) {
        return list;
    }
    if (!it->is_array()) {
        engine::Console::LogError(fmt::format("taskConfigSettings: {0} is not a list; it is left out", key));
        return list;
    }
    for (const auto& element : *it) {
        if (!element.is_object()) {
            engine::Console::LogError(
                fmt::format("taskConfigSettings: an element of {0} is not an object; it is left out", key));
            continue;
        }
        if (auto value = read(element)) {
            list.push_back(std::move(*value));
        }
    }
    return list;
}

// Splits at each comma without trimming spaces. "r1,r2" has its comma at 2, giving "r1", and the
// search goes on from 3, giving "r2". Text without a comma gives one id, an empty text gives one
// empty id, and a trailing comma adds an empty id at the end.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        ids.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) {
            return ids;
        }
        from = comma + 1;
    }
}

std::int64_t LocalNowMs() {
    engine::Engine& engine = engine::Engine::Current();
    return engine.Zone().ToLocalMs(engine.Wall().UtcNowMs());
}

// Rounds down where plain division rounds toward zero: for -1 and 86,400,000 the quotient is 0
// with a remainder, so the result is -1. Exact quotients are left alone.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The task is logged counting from 1, so indexTask 0 appears as task 1.
void LogMissing(const std::string& what) {
    const TaskUserData& r = TaskSystemManager::taskUserData;
    engine::Console::LogError(fmt::format("[TaskSystemManager] the schedule has no {0} for group {1} day {2} task {3}",
                                          what, r.taskType, r.rank, r.indexTask + 1));
}

// The counter is set before the event is sent, because the event reports the new balance next to
// the amount granted.
void Grant(const RewardData& reward, std::string_view scene, RoleComponent& role) {
    const int n = reward.number;
    switch (static_cast<RewardType>(reward.categoryConvert)) {
    case RewardType::GOLD:
        role.SetGoldAmount(role.GoldAmount() + n);
        Analytics::Get().SendCoinGet(scene, n, role.GoldAmount());
        break;
    case RewardType::NECTAR:
        role.SetPaintCount(role.PaintCount() + n);
        Analytics::Get().SendToolGet(scene, static_cast<int>(LevelProps::Nectar), n, role.PaintCount());
        break;
    case RewardType::BOMB:
        role.SetBoomCount(role.BoomCount() + n);
        Analytics::Get().SendToolGet(scene, static_cast<int>(LevelProps::Bomb), n, role.BoomCount());
        break;
    case RewardType::H_LASER:
        role.SetHLaserCount(role.HLaserCount() + n);
        Analytics::Get().SendToolGet(scene, static_cast<int>(LevelProps::Laser), n, role.HLaserCount());
        break;
    case RewardType::ROCKET:
        role.SetVLaserCount(role.VLaserCount() + n);
        Analytics::Get().SendToolGet(scene, static_cast<int>(LevelProps::Rocket), n, role.VLaserCount());
        break;
    default: break; // any other type grants and reports nothing
    }
}

// Without an analysis object the event is dropped, so callers need no check of their own.
void Send(std::string name, std::vector<Kelvra::EventParameter> parameters) {
    if (Kelvra::IAnalysis* analysis = Analytics::Get().GetAnalysis(); analysis != nullptr) {
        Kelvra::AnalysisExtension::SendEvent(*analysis, std::move(name), std::move(parameters));
    }
}

/// The parameters every page view shares: taskid, rewardid, which, progress_x, progress_y, group, day.
std::vector<Kelvra::EventParameter> PageView() {
    // When the schedule has no entry for the record, the event still goes out, with empty ids and
    // a target of 0. Called before indexTask moves on, it describes the task just worked on.
    const TaskUserData& r = TaskSystemManager::taskUserData;
    const SystemData* entry = TaskSystemManager::GetCurrentSysstemData();
    const TaskData* task = entry != nullptr ? TaskSystemManager::GetCurrentTaskData() : nullptr;
    return {{"taskid", entry != nullptr ? entry->task_id : std::string()},
            {"rewardid", entry != nullptr ? entry->reward_id : std::string()},
            {"which", r.indexTask + 1},
            {"progress_x", r.count},
            {"progress_y", task != nullptr ? task->number : 0},
            {"group", std::string(SystemDataTypeName(r.taskType))},
            {"day", r.rank}};
}

} // namespace

std::string_view SystemDataTypeName(std::int32_t type) {
    // The sign is checked before the cast, since a negative value would turn into a huge index.
    return type >= 0 && type < static_cast<std::int32_t>(GroupNames.size()) ? GroupNames[static_cast<std::size_t>(type)]
                                                                            : std::string_view();
}

std::optional<EnumSystemDataType> ParseSystemDataType(std::string_view name) {
    for (std::size_t i = 0; i < GroupNames.size(); ++i) {
        if (GroupNames[i] == name) {
            return static_cast<EnumSystemDataType>(i);
        }
    }
    return std::nullopt;
}

// Never gives up on the whole configuration for one bad element: that element is logged and left
// out, and the rest is kept. Only JSON that is not an object yields empty settings.
TaskConfigSettings TaskConfigSettings::FromJson(const nlohmann::json& json) {
    TaskConfigSettings settings;
    if (!json.is_object()) {
        engine::Console::LogError("taskConfigSettings is not an object; no task is indexed");
        return settings;
    }
    settings.tasks = ReadList<TaskData>(json, "tasks", ReadTask);
    settings.rewards = ReadList<RewardData>(json, "rewards", ReadReward);
    settings.datas =
        ReadList<SystemTypeData>(json, "datas", [](const nlohmann::json& e) -> std::optional<SystemTypeData> {
            auto id = Field<std::string>(e, "id", "group");
            if (!id) {
                return std::nullopt;
            }
            // A group without a list of entries is kept with no days, so lookups in it find
            // nothing.
            return SystemTypeData{*id, ReadList<SystemData>(e, "datas", ReadEntry)};
        });
    return settings;
}

const std::map<std::string, TaskData>& TaskSystemManager::taskDataDic() { return S().tasks; }
const std::map<std::string, RewardData>& TaskSystemManager::rewardDataDic() { return S().rewards; }
const std::map<EnumSystemDataType, TaskSystemManager::DayMap>& TaskSystemManager::systemDataDic() {
    return S().schedule;
}

// The settings are checked and parsed before the first table is cleared, so an exception up to
// that point leaves the old schedule in place. Pointers returned earlier by GetCurrentSysstemData
// or GetCurrentTaskData must not be used after this call, because the tables they point into are
// rebuilt.
void TaskSystemManager::SaveSettings(const GameSettings* settings) {
    const GameSettings& gs = detail::RequireSettings(settings);
    if (gs.taskConfigSettings.is_null()) {
        detail::ThrowMissing("TaskConfigSettings");
    }
    const TaskConfigSettings config = TaskConfigSettings::FromJson(gs.taskConfigSettings);
    State& s = S();
    s.tasks.clear();
    for (const TaskData& task : config.tasks) {
        s.tasks[task.id] = task; // a later duplicate replaces the earlier one
    }
    s.rewards.clear();
    // Taken by value because the converted type is written into the copy before it is stored.
    for (RewardData reward : config.rewards) {
        reward.categoryConvert = RewardTypeConvert(reward.category);
        s.rewards[reward.id] = reward;
    }
    s.schedule.clear();
    for (const SystemTypeData& group : config.datas) {
        const auto type = ParseSystemDataType(group.id);
        if (!type) {
            engine::Console::LogError("taskConfigSettings: no schedule group is named \"" + group.id +
                                      "\"; it is left out");
            continue;
        }
        // Assigning an empty map makes a repeated group replace the earlier one instead of adding
        // to its days.
        DayMap& days = s.schedule[*type] = DayMap{};
        for (const SystemData& entry : group.datas) {
            // Entries are collected in the order of the configuration, and that order decides
            // which task of the day each one is.
            days[entry.day].push_back(entry);
        }
    }
    ClearCounts();
    // The current task may differ under the new schedule, so the published kind is worked out
    // again.
    SyncCurrentTask();
}

// Category 1 and any number not listed become gold. A reward indexed by SaveSettings therefore
// always has one of the five types that Grant pays out.
std::int32_t TaskSystemManager::RewardTypeConvert(std::int32_t category) {
    switch (category) {
    case 2: return static_cast<std::int32_t>(RewardType::BOMB);
    case 3: return static_cast<std::int32_t>(RewardType::ROCKET);
    case 4: return static_cast<std::int32_t>(RewardType::H_LASER);
    case 5: return static_cast<std::int32_t>(RewardType::NECTAR);
    default: return static_cast<std::int32_t>(RewardType::GOLD);
    }
}

// An archive without a value gives a default record, and hasTaskUserData is set in either case: it
// says that loading took place, not that a saved record was found.
engine::Task<void> TaskSystemManager::LoadUserData() {
    std::shared_ptr<Archive> archive = co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(ArchiveName));
    S().archive = archive;
    taskUserData = archive->Value().value_or(TaskUserData{});
    hasTaskUserData = true;
    SyncCurrentTask();
}

// Opens the archive itself if LoadUserData has not run. The record is copied in after that wait,
// so changes made in the meantime are included. A failed save is only logged, and the caller is
// not told.
engine::Task<void> TaskSystemManager::SaveUserData() {
    std::shared_ptr<Archive> archive = S().archive;
    if (!archive) {
        archive = co_await runtime::Archives::GetArchiveAsync<Archive>(std::string(ArchiveName));
        S().archive = archive;
    }
    archive->SetValue(taskUserData);
    if (!co_await archive->Save()) {
        engine::Console::LogError("[TaskSystemManager] taskuserdata was not saved: " +
                                  archive->LastSaveError().value_or("unknown error"));
    }
}

// Looks up the group by taskType, the day by rank and the entry by indexTask, returning null as
// soon as one of them is not found. With group A1, rank 3 and indexTask 0 it gives the first entry
// of day 3. The pointer leads into the schedule and lasts until that is rebuilt or reset.
const SystemData* TaskSystemManager::GetCurrentSysstemData() {
    const TaskUserData& r = taskUserData;
    const auto& schedule = S().schedule;
    const auto group = schedule.find(static_cast<EnumSystemDataType>(r.taskType));
    if (group == schedule.end()) {
        return nullptr;
    }
    const auto day = group->second.find(r.rank);
    if (day == group->second.end() || r.indexTask < 0 || r.indexTask >= static_cast<int>(day->second.size())) {
        return nullptr;
    }
    return &day->second[static_cast<std::size_t>(r.indexTask)];
}

const TaskData* TaskSystemManager::GetCurrentTaskData() {
    const SystemData* entry = GetCurrentSysstemData();
    if (entry == nullptr) {
        return nullptr;
    }
    // An entry may name a task that is not in the catalogue, or none at all; both give null here.
    const auto it = S().tasks.find(entry->task_id);
    return it != S().tasks.end() ? &it->second : nullptr;
}

// All or nothing: one unknown id gives no rewards at all, so a caller cannot pay out part of an
// entry. The rewards are copies and stay valid after indexTask moves on.
std::optional<std::vector<RewardData>> TaskSystemManager::GetCurrentRewardData() {
    const SystemData* entry = GetCurrentSysstemData();
    if (entry == nullptr) {
        LogMissing("entry");
        return std::nullopt;
    }
    std::vector<RewardData> rewards;
    for (const std::string& id : SplitIds(entry->reward_id)) {
        const auto it = S().rewards.find(id);
        if (it == S().rewards.end()) {
            LogMissing("reward \"" + id + "\"");
            return std::nullopt;
        }
        rewards.push_back(it->second);
    }
    return rewards;
}

void TaskSystemManager::StartLevel() { ClearCounts(); }

// Starts at the first task of day 1 in group A1 with nothing counted. The save is not waited for,
// so the page view may be sent before the record is written.
void TaskSystemManager::UnlockRecord(std::int32_t today) {
    taskUserData = TaskUserData{today, 1, static_cast<int>(EnumSystemDataType::A1), 0, 0, true, false};
    hasTaskUserData = true;
    SyncCurrentTask();
    engine::Forget(SaveUserData());
    SendDailyTask_PV();
}

// Starts a day over at its first task. A finished day moves on: rank 7 becomes 8 and the group A2,
// rank 14 becomes 15 and the group A3. An unfinished day keeps its rank but changes ladder, so day
// 10 of A2 is tried again as day 10 of B2; in A1, which has no alternative, the same tasks return.
// currentDay is not changed here.
engine::Task<void> TaskSystemManager::RefreshDayTask() {
    TaskUserData& r = taskUserData;
    r.count = 0;
    r.indexTask = 0;
    using G = EnumSystemDataType;
    const auto is = [&](G g) { return r.taskType == static_cast<int>(g); };
    if (r.isTaskFinish) {
        r.isTaskFinish = false;
        ++r.rank;
        if (r.rank == 8) {
            r.taskType = static_cast<int>(G::A2);
        } else if (r.rank == 15) {
            r.taskType = static_cast<int>(G::A3);
        } else if (r.rank == 22) {
            // The last week repeats: finishing day 21 gives 22, which goes back to 15 in the other
            // ladder, A3 to B3 or B3 to A3.
            r.rank = 15;
            if (is(G::A3)) {
                r.taskType = static_cast<int>(G::B3);
            } else if (is(G::B3)) {
                r.taskType = static_cast<int>(G::A3);
            }
        }
    } else if (is(G::A2) || is(G::B2)) {
        // The target is chosen from the old group before the assignment, so the two ladders simply
        // swap.
        r.taskType = static_cast<int>(is(G::A2) ? G::B2 : G::A2);
    } else if (is(G::A3) || is(G::B3)) {
        r.taskType = static_cast<int>(is(G::A3) ? G::B3 : G::A3);
    }
    SyncCurrentTask();
    co_await SaveUserData();
}

// Without a role nothing is granted or reported. isTask only chooses the scene name sent to
// analytics; the amounts are the same.
void TaskSystemManager::RewardTask(const std::vector<RewardData>& rewards, bool isTask) {
    RoleComponent* role = GameManager::Role();
    if (role == nullptr) {
        return;
    }
    const std::string_view scene = isTask ? "daily_task" : "daily_challenge_reward";
    for (const RewardData& reward : rewards) {
        Grant(reward, scene, *role);
    }
}

std::string TaskSystemManager::GetTaskTitle(std::int32_t type, std::int32_t number) {
    using Languages::Generated::Locale;
    switch (static_cast<EnumTaskType>(type)) {
    case EnumTaskType::Eliminate: return Locale::TaskEliminate(number);
    case EnumTaskType::Fail: return Locale::TaskDrop(number);
    case EnumTaskType::Reflex: return Locale::TaskBounce(number);
    case EnumTaskType::GoLevel: return Locale::TaskCompleted(number);
    case EnumTaskType::GetStar: return Locale::TaskStarts(number);
    }
    // Reached for a kind outside the enumeration, such as the 0 of a task without a category.
    return "";
}

// Publishes 0 when the record leads to no task, a value outside the task kinds 1 to 5.
void TaskSystemManager::SyncCurrentTask() {
    const TaskData* task = GetCurrentTaskData();
    SetCurrentTaskCategory({task != nullptr ? task->category : 0});
}

// Whole days of local time, so the number changes at local midnight: 172,800,005 ms is two days
// and 5 ms and gives 2.
std::int32_t TaskSystemManager::DayNumberOfLocalMs(std::int64_t localMs) {
    return static_cast<std::int32_t>(localMs / MsPerDay);
}

std::int32_t TaskSystemManager::TodayDayNumber() { return DayNumberOfLocalMs(LocalNowMs()); }

// The clock is read once so that both ends of the difference agree. At 176,400,000 ms, 01:00 on
// day 2, the next midnight is 3 times 86,400,000, or 259,200,000, which leaves 23 hours. Exactly
// at midnight a full 24 hours remain.
std::string TaskSystemManager::CountdownToMidnight() {
    const std::int64_t now = LocalNowMs();
    const std::int64_t midnight = (FloorDiv(now, MsPerDay) + 1) * MsPerDay;
    return OfferTime::ClockCountdown(OfferTime::TicksOfLocalMs(midnight) - OfferTime::TicksOfLocalMs(now));
}

void TaskSystemManager::SendDailyTask_PV() {
    auto parameters = PageView();
    parameters.emplace_back("time", 1);
    Send("daily_task_pv", std::move(parameters));
}

void TaskSystemManager::SendDailyTaskInfo_PV() { Send("daily_task_info_pv", PageView()); }

void TaskSystemManager::SendDailyTaskInfoDone(std::string_view how) {
    Send("daily_task_info_done", {{"how", std::string(how)}});
}

void TaskSystemManager::SendDailyRewardGet(bool isDa) {
    const TaskUserData& r = taskUserData;
    const SystemData* entry = GetCurrentSysstemData();
    Send("daily_reward_get", {{"taskid", entry != nullptr ? entry->task_id : std::string()},
                              {"rewardid", entry != nullptr ? entry->reward_id : std::string()},
                              {"which", isDa ? r.indexTask + 1 : r.indexTask},
                              {"group", std::string(SystemDataTypeName(r.taskType))},
                              {"day", r.rank}});
}

// Must run before the other modules use these hooks. Assigning again replaces the earlier
// functions, so a second call does no harm.
void TaskSystemManager::InstallSeams() {
    FieldServices::Get().AddTaskCount = [](int count, EnumTaskType kind) { AddCount(count, kind); };
    play::PlayServices::Get().TaskSystemStartLevel = [] { StartLevel(); };
    // A restored backup rewrote the record: the victory window's task kind follows it.
    FoundationServices::Get().SaveTaskUserData = [] {
        SyncCurrentTask();
        return SaveUserData();
    };
    FoundationServices::Get().SaveDailyTaskSettings = [](const GameSettings* gs) { SaveSettings(gs); };
    FoundationServices::Get().LoadUserData = [] { return LoadUserData(); };
}

// Dropping the archive makes the next load or save fetch it again. The record and its counts
// belong to DailyTaskRecord, which is why that is reset as well.
void TaskSystemManager::ResetForTests() {
    DailyTaskRecord::ResetForTests();
    State& s = S();
    s.tasks.clear();
    s.rewards.clear();
    s.schedule.clear();
    s.archive.reset();
}

} // namespace game::progression
