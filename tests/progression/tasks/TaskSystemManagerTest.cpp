// The daily-task model: the schedule's indexing, the day step, the day number, the stored record,
// the grants and the shipped schedule.
#include "progression/tasks/TaskSystemManager.h"

#include "engine/core/FramePacing.h"
#include "engine/core/Task.h"
#include "engine/core/TimeZone.h"
#include "engine/io/PlayerPrefs.h"
#include "game/field/FieldServices.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/play/PlayServices.h"
#include "runtime/archives/Archives.h"
#include "tests/progression/tasks/TaskFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace game::progression::test {
namespace {

using G = EnumSystemDataType;

// The record keeps its ladder as a number, so the tests convert on the way in: A2 is stored as 1.
int T(G g) { return static_cast<int>(g); }

struct TaskSystemManagerTest : TaskTest {
    // Tests plant a file at this path before loading, or read it after saving.
    std::filesystem::path RecordFile() const { return folder.Path() / "ObjectFiles" / "taskuserdata.json"; }
    // Steps up to 600 frames, ten seconds of engine time, until the task is done. The ASSERT
    // leaves only this helper: after a timeout the failure is recorded and the calling test runs
    // on.
    void Await(engine::Task<void> task) {
        for (int i = 0; i < 600 && !task.IsDone(); ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
        ASSERT_TRUE(task.IsDone());
        task.Result();
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a text
    // mismatch.
    std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Ranks 1 to 7 belong to A1, 8 to 14 to A2 or B2, and 15 to 21 to A3 or B3. A finished day moves
// the rank on by one, and 21 goes back to 15 instead of reaching 22. An unfinished day keeps its
// rank and, from the second week on, swaps ladders.
TEST_F(TaskSystemManagerTest, ADayChangeTakesOneStepAlongTheLadders) {
    struct Case {
        int rank;
        G type;
        bool finished;
        int wantRank;
        G wantType;
    } cases[] = {
        {7, G::A1, true, 8, G::A2},   // the first week done
        {14, G::B2, true, 15, G::A3}, // the second week done on the alternative ladder
        {21, G::A3, true, 15, G::B3}, // the third week comes round again, ladders swapped
        {21, G::B3, true, 15, G::A3},  {3, G::A1, true, 4, G::A1},
        {10, G::A2, false, 10, G::B2}, // an unfinished day is replayed on the other ladder
        {10, G::B2, false, 10, G::A2}, {17, G::B3, false, 17, G::A3},
        {3, G::A1, false, 3, G::A1}, // the first week has no alternative
    };
    for (const Case& c : cases) {
        // The fields are positional: day, rank, ladder, task index, count, unlocked, finished.
        // Index 4 and count 6 start above zero so that the checks below notice a step that fails
        // to reset them.
        TaskSystemManager::taskUserData = {20000, c.rank, T(c.type), 4, 6, true, c.finished};
        Await(TaskSystemManager::RefreshDayTask());
        const TaskUserData& r = TaskSystemManager::taskUserData;
        EXPECT_EQ(r.rank, c.wantRank) << c.rank << " " << T(c.type) << " " << c.finished;
        EXPECT_EQ(r.taskType, T(c.wantType)) << c.rank << " " << T(c.type) << " " << c.finished;
        EXPECT_EQ(r.indexTask, 0);
        EXPECT_EQ(r.count, 0);
        EXPECT_FALSE(r.isTaskFinish);
        // The unlocked flag is the one piece of state besides rank and ladder that must outlive
        // the day change.
        EXPECT_TRUE(r.isUnLock);
    }
}

// The cases come in pairs on either side of one local midnight. Dividing the UTC time alone would
// fail: at 16:00 UTC on the 10th it is already the 11th in UTC+8, and at 04:59 UTC on the 11th it
// is still the 10th in UTC-5.
TEST_F(TaskSystemManagerTest, TheDayNumberCountsLocalWallClockDays) {
    struct Case {
        const char* what;
        int offsetMinutes;
        std::int64_t utc;
        int want;
    } cases[] = {
        {"UTC+8 a minute before midnight", 480, UtcMs(2026, 3, 10, 15, 59), DaysOf(2026, 3, 10)},
        {"UTC+8 at midnight", 480, UtcMs(2026, 3, 10, 16, 0), DaysOf(2026, 3, 11)},
        {"UTC-5 a minute before midnight", -300, UtcMs(2026, 3, 11, 4, 59), DaysOf(2026, 3, 10)},
        {"UTC-5 at midnight", -300, UtcMs(2026, 3, 11, 5, 0), DaysOf(2026, 3, 11)},
        {"the last second of a year", 60, UtcMs(2026, 12, 31, 22, 59, 59), DaysOf(2026, 12, 31)},
        {"the first of the next", 60, UtcMs(2026, 12, 31, 23, 0, 0), DaysOf(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        // The zone shifts the UTC stamp by its offset before the days are counted: 15:59 plus 480
        // minutes is 23:59 on the same date, one minute more is 00:00 on the next.
        engine::FixedTimeZone zone(c.offsetMinutes);
        EXPECT_EQ(TaskSystemManager::DayNumberOfLocalMs(zone.ToLocalMs(c.utc)), c.want) << c.what;
    }
    // The engine's own clock and zone (UTC in these tests) give today.
    SetLocal(2026, 5, 20, 23, 59, 59);
    EXPECT_EQ(TaskSystemManager::TodayDayNumber(), DaysOf(2026, 5, 20));
}

TEST_F(TaskSystemManagerTest, TheCountdownRunsToTheNextLocalMidnight) {
    SetLocal(2026, 5, 20, 23, 59, 30);
    EXPECT_EQ(TaskSystemManager::CountdownToMidnight(), "00:00:30");
    SetLocal(2026, 5, 20, 0, 0, 0);
    EXPECT_EQ(TaskSystemManager::CountdownToMidnight(), "00:00:00"); // 24 h, in the hours of a day
    // From 13:04:05 to 24:00:00 there are 10 h, 55 min and 55 s.
    SetLocal(2026, 5, 20, 13, 4, 5);
    EXPECT_EQ(TaskSystemManager::CountdownToMidnight(), "10:55:55");
}

TEST_F(TaskSystemManagerTest, TheRecordIsStoredAsCompactJsonInFieldOrderAndReadBack) {
    TaskSystemManager::taskUserData = {20816, 3, T(G::A2), 2, 5, true, false};
    Await(TaskSystemManager::SaveUserData());
    // The whole text is compared, so a renamed field, another order or added white space fails
    // here even if the record would still load.
    EXPECT_EQ(
        ReadFile(RecordFile()),
        R"({"currentDay":20816,"rank":3,"taskType":1,"indexTask":2,"count":5,"isUnLock":true,"isTaskFinish":false})");

    // Dropping the archive and blanking the record leaves the file as the source of the values, so
    // the equality below cannot be met by what is still in memory.
    runtime::Archives::ReleaseArchive<runtime::IJsonArchive<TaskUserData>>("taskuserdata");
    TaskSystemManager::taskUserData = {};
    Await(TaskSystemManager::LoadUserData());
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{20816, 3, 1, 2, 5, true, false}));
    EXPECT_TRUE(TaskSystemManager::hasTaskUserData);
}

// A field absent from the file takes the value of a new record instead of making the load fail:
// only rank and the unlocked flag are given, so the day, ladder, index and count read 0.
TEST_F(TaskSystemManagerTest, ARecordWithMembersMissingKeepsTheirNewValues) {
    // An output stream does not create folders, so the directory has to exist before the file is
    // planted.
    std::filesystem::create_directories(RecordFile().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load starts.
    std::ofstream(RecordFile()) << R"({"rank":9,"isUnLock":true})";
    Await(TaskSystemManager::LoadUserData());
    EXPECT_EQ(TaskSystemManager::taskUserData, (TaskUserData{0, 9, 0, 0, 0, true, false}));
}

// Three kinds of damage are tried: a field of the wrong type, text that breaks off, and valid JSON
// that is an array instead of an object. Each has to end in a new record with the old text kept
// beside it.
TEST_F(TaskSystemManagerTest, ADamagedRecordIsSetAsideAndANewOneUsed) {
    for (const char* damaged : {R"({"rank":"nine"})", "{\"rank\":3,", "[1,2]"}) {
        runtime::Archives::ReleaseArchive<runtime::IJsonArchive<TaskUserData>>("taskuserdata");
        // Removing the folder also removes the previous round's ".corrupt" file, which could
        // otherwise stand in for the one this round has to produce.
        std::filesystem::remove_all(RecordFile().parent_path());
        std::filesystem::create_directories(RecordFile().parent_path());
        std::ofstream(RecordFile()) << damaged;
        // Every field differs from a new record, so the equality below shows that the load
        // replaced the old values.
        TaskSystemManager::taskUserData = {5, 5, 1, 1, 1, true, true};
        Await(TaskSystemManager::LoadUserData());
        EXPECT_EQ(TaskSystemManager::taskUserData, TaskUserData{}) << damaged;
        EXPECT_EQ(ReadFile(RecordFile().string() + ".corrupt"), damaged);
    }
}

// Both errors must be raised before the existing index is touched: the same record finds its entry
// at the start and again at the end.
TEST_F(TaskSystemManagerTest, IndexingRaisesTheArgumentErrorsAndChangesNothing) {
    TaskSystemManager::taskUserData = {0, 1, 0, 0, 0, true, false};
    ASSERT_NE(TaskSystemManager::GetCurrentSysstemData(), nullptr);
    try {
        TaskSystemManager::SaveSettings(nullptr);
        // Reached only when nothing was thrown. The explicit try is there because the message is
        // checked as well as the type.
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "参数错误！GameSettings 不可为空!");
    }
    // Here the settings object exists but its task configuration was never filled in, which is a
    // different error from a null pointer.
    GameSettings empty;
    try {
        TaskSystemManager::SaveSettings(&empty);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "参数错误！TaskConfigSettings 不可为空!");
    }
    EXPECT_NE(TaskSystemManager::GetCurrentSysstemData(), nullptr);
}

// One bad group does not reject the schedule: it costs an error line, and A1, A2 and B2 are still
// indexed. Ids are matched with their case, so "a3" is as unknown as "C9".
TEST_F(TaskSystemManagerTest, AnUnknownGroupIsLeftOutAndTheRestIndexed) {
    auto schedule = SmallSchedule();
    schedule["datas"].push_back({{"id", "C9"}, {"datas", nlohmann::json::array()}});
    schedule["datas"].push_back({{"id", "a3"}, {"datas", nlohmann::json::array()}});
    EXPECT_NO_THROW(SetSchedule(schedule));
    EXPECT_EQ(TaskSystemManager::systemDataDic().size(), 3u);
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "\"C9\""));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "\"a3\""));
}

// Categories 1 to 5 have a type of their own; 0, 7 and -1 show that a value on either side of that
// range falls back to gold.
TEST_F(TaskSystemManagerTest, RewardCategoriesConvertByTheFixedTable) {
    using Rewards::RewardType;
    const std::pair<int, RewardType> table[] = {
        {1, RewardType::GOLD},   {2, RewardType::BOMB}, {3, RewardType::ROCKET}, {4, RewardType::H_LASER},
        {5, RewardType::NECTAR}, {0, RewardType::GOLD}, {7, RewardType::GOLD},   {-1, RewardType::GOLD}};
    for (const auto& [category, type] : table) {
        EXPECT_EQ(TaskSystemManager::RewardTypeConvert(category), static_cast<int>(type)) << category;
    }
    // Indexing stores the converted type in the reward itself, so a reward taken from the
    // dictionary needs no further conversion.
    EXPECT_EQ(TaskSystemManager::rewardDataDic().at("rock").categoryConvert, static_cast<int>(RewardType::ROCKET));
}

// The record is a pointer into the schedule: ladder and rank choose the day, and the task index
// chooses the entry within it. The reward text is split at its commas, and the order is kept.
TEST_F(TaskSystemManagerTest, TheCurrentEntryTaskAndRewardsFollowTheRecord) {
    TaskSystemManager::taskUserData = {0, 1, T(G::A1), 0, 0, true, false};
    ASSERT_NE(TaskSystemManager::GetCurrentTaskData(), nullptr);
    EXPECT_EQ(TaskSystemManager::GetCurrentTaskData()->id, "elim10");
    auto rewards = TaskSystemManager::GetCurrentRewardData();
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->size(), 2u);
    EXPECT_EQ((*rewards)[0].id, "c20");
    EXPECT_EQ((*rewards)[1].id, "bomb");
    // The victory window reads the kind of the current task.
    TaskSystemManager::SyncCurrentTask();
    EXPECT_EQ(DailyTaskRecord::CurrentTaskCategory().category, 1);

    TaskSystemManager::taskUserData.indexTask = 7; // the big prize's entry names no task
    // At index 7 the task is null while the rewards are there, so a caller must check the task
    // even when the entry exists.
    EXPECT_EQ(TaskSystemManager::GetCurrentTaskData(), nullptr);
    EXPECT_EQ(TaskSystemManager::GetCurrentRewardData()->size(), 4u);
}

// Each case breaks another part of the path: the rank, a valid ladder without data, the task
// index, and a ladder number outside the enum. The index 8 is the first one past a day's eight
// entries.
TEST_F(TaskSystemManagerTest, ARecordPointingPastTheScheduleGivesNothingAndOneErrorLine) {
    struct Case {
        TaskUserData record;
    } cases[] = {{{0, 40, T(G::A1), 0, 0, true, false}}, // a restored day the schedule lacks
                 {{0, 1, T(G::A3), 0, 0, true, false}},  // a group the schedule lacks
                 {{0, 1, T(G::A1), 8, 0, true, false}},  // past the day's entries
                 {{0, 1, 77, 0, 0, true, false}}};       // no group at all
    for (const Case& c : cases) {
        // Cleared for each case, so the count below belongs to one record.
        console.Clear();
        TaskSystemManager::taskUserData = c.record;
        EXPECT_EQ(TaskSystemManager::GetCurrentSysstemData(), nullptr);
        EXPECT_EQ(TaskSystemManager::GetCurrentTaskData(), nullptr);
        EXPECT_FALSE(TaskSystemManager::GetCurrentRewardData());
        // Three lookups have failed by now, but the same bad record is reported once; a line for
        // each lookup would give 3.
        EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
        TaskSystemManager::SyncCurrentTask();
        // A sync that finds no entry puts the category back to 0 instead of leaving the earlier
        // task's kind in place.
        EXPECT_EQ(DailyTaskRecord::CurrentTaskCategory().category, 0);
    }
}

// One unknown id fails the whole list. The valid "c20" before it is not handed out alone, so an
// entry is never paid in part.
TEST_F(TaskSystemManagerTest, AnUnknownRewardIdFailsTheRewardLookup) {
    auto schedule = SmallSchedule();
    schedule["datas"][0]["datas"][0]["reward_id"] = "c20,nothing";
    SetSchedule(schedule);
    TaskSystemManager::taskUserData = {0, 1, T(G::A1), 0, 0, true, false};
    EXPECT_FALSE(TaskSystemManager::GetCurrentRewardData());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "\"nothing\""));
}

TEST_F(TaskSystemManagerTest, RewardsAreGrantedInWrittenOrderAndReported) {
    RoleComponent& role = *GameManager::Role();
    role.SetGoldAmount(100);
    role.SetBoomCount(2);
    role.SetVLaserCount(0);
    // The dictionary is read after the fixture has indexed the schedule; at() would throw for an
    // id that is not there.
    const auto& dic = TaskSystemManager::rewardDataDic();
    // Gold runs 100, 120, 125 and the bombs go from 2 to 3. Each report carries the total just
    // after its own grant, which is why the order of the rewards shows in the lines.
    TaskSystemManager::RewardTask({dic.at("c20"), dic.at("bomb"), dic.at("odd"), dic.at("rock")}, true);
    EXPECT_EQ(role.GoldAmount(), 125); // category 7 pays gold
    EXPECT_EQ(role.BoomCount(), 3);
    // A rocket reward is counted as a V laser. The number in its report is the booster's type and
    // not the reward category: a bomb has category 2 but reports 4, a rocket has 3 but reports 2.
    EXPECT_EQ(role.VLaserCount(), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"coin_get daily_task 20 120", "tool_get daily_task 4 1 3",
                                               "coin_get daily_task 5 125", "tool_get daily_task 2 1 1"}));
    lines.clear();
    // The flag chooses the source named in the report: true gave "daily_task" above, false gives
    // "daily_challenge_reward".
    TaskSystemManager::RewardTask({RewardData(Rewards::RewardType::H_LASER, 2)}, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"tool_get daily_challenge_reward 1 2 2"}));
}

TEST_F(TaskSystemManagerTest, ThePageViewCarriesTheCurrentEntryInItsOrder) {
    TaskSystemManager::taskUserData = {0, 8, T(G::B2), 2, 4, true, false};
    TaskSystemManager::SendDailyTask_PV();
    ASSERT_EQ(PageViews().size(), 1u);
    // "which" counts from 1, so index 2 reads 3. The progress pair is the record's count and the
    // task's target, 4 of 5 for drop5.
    EXPECT_EQ(PageViews()[0], "taskid:drop5 rewardid:c20 which:3 progress_x:4 progress_y:5 group:B2 day:8 time:1");
    // An entry without a task reports a target of 0.
    TaskSystemManager::taskUserData.indexTask = 7;
    TaskSystemManager::SendDailyTask_PV();
    EXPECT_EQ(PageViews()[1],
              "taskid: rewardid:c20,bomb,c20,rock which:8 progress_x:4 progress_y:0 group:B2 day:8 time:1");
}

// These events describe the same entry as the page view but carry no "time" field, and the reward
// event leaves out the progress too.
TEST_F(TaskSystemManagerTest, TheInfoAndRewardEventsCarryTheCurrentEntry) {
    TaskSystemManager::taskUserData = {0, 8, T(G::B2), 2, 4, true, false};
    TaskSystemManager::SendDailyTaskInfo_PV();
    TaskSystemManager::SendDailyTaskInfoDone("close");
    TaskSystemManager::SendDailyRewardGet(true);
    TaskSystemManager::SendDailyRewardGet(false);
    EXPECT_EQ(Sent("daily_task_info_pv"),
              std::vector<std::string>{"taskid:drop5 rewardid:c20 which:3 progress_x:4 progress_y:5 group:B2 day:8"});
    EXPECT_EQ(Sent("daily_task_info_done"), std::vector<std::string>{"how:close"});
    // The flag shifts the position by one: with index 2, true reports 3 and false reports 2.
    EXPECT_EQ(Sent("daily_reward_get"), (std::vector<std::string>{"taskid:drop5 rewardid:c20 which:3 group:B2 day:8",
                                                                  "taskid:drop5 rewardid:c20 which:2 group:B2 day:8"}));
}

// The counts go in through the hooks of the field and play services instead of the manager's own
// methods, so the test also fails if the manager is not attached to them.
TEST_F(TaskSystemManagerTest, TheSeamsFeedTheCountersAndStartLevelZeroesThem) {
    auto& field = FieldServices::Get();
    hooks::Call(field.AddTaskCount, 1, EnumTaskType::Eliminate);
    hooks::Call(field.AddTaskCount, 1, EnumTaskType::Eliminate);
    hooks::Call(field.AddTaskCount, 1, EnumTaskType::Eliminate);
    hooks::Call(field.AddTaskCount, -1, EnumTaskType::Eliminate); // the shot bubble of its match
    hooks::Call(field.AddTaskCount, 1, EnumTaskType::Reflex);
    // The counter is a running sum that accepts negative steps: 1 + 1 + 1 - 1 = 2. The other kind
    // keeps its own total.
    EXPECT_EQ(TaskSystemManager::GetCurrentCount(EnumTaskType::Eliminate), 2);
    EXPECT_EQ(TaskSystemManager::GetCurrentCount(EnumTaskType::Reflex), 1);
    hooks::Call(play::PlayServices::Get().TaskSystemStartLevel);
    EXPECT_EQ(TaskSystemManager::GetCurrentCount(EnumTaskType::Eliminate), 0);
    EXPECT_EQ(TaskSystemManager::GetCurrentCount(EnumTaskType::Reflex), 0);
}

// Walks the real schedule: 5 groups, 7 days each, 8 entries a day, 280 records in all. Changing
// the schedule data can break this test without a change in the code.
TEST_F(TaskSystemManagerTest, TheShippedScheduleCoversEveryGroupsDaysWithKnownTasksAndRewards) {
    const auto shipped = GameSettings::Load();
    ASSERT_TRUE(shipped);
    TaskSystemManager::SaveSettings(&*shipped);
    // Cleared after indexing, so the count at the end covers the lookups made in the loop.
    console.Clear();
    // The number is the first rank of the group's week; both ladders of a week must cover the same
    // seven ranks, since an unfinished day swaps between them.
    const std::pair<G, int> groups[] = {{G::A1, 1}, {G::A2, 8}, {G::B2, 8}, {G::A3, 15}, {G::B3, 15}};
    for (const auto& [group, first] : groups) {
        for (int day = first; day < first + 7; ++day) {
            for (int index = 0; index < 8; ++index) {
                TaskSystemManager::taskUserData = {0, day, T(group), index, 0, true, false};
                const auto rewards = TaskSystemManager::GetCurrentRewardData();
                ASSERT_TRUE(rewards && !rewards->empty()) << T(group) << " day " << day << " entry " << index;
                // Index 7 is the big prize, which has rewards but no task to look up.
                if (index < 7) {
                    const TaskData* task = TaskSystemManager::GetCurrentTaskData();
                    ASSERT_NE(task, nullptr) << T(group) << " day " << day << " entry " << index;
                    EXPECT_GE(task->category, 1);
                    EXPECT_LE(task->category, 5);
                    EXPECT_GT(task->number, 0);
                    EXPECT_FALSE(TaskSystemManager::GetTaskTitle(task->category, task->number).empty());
                }
            }
        }
    }
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

} // namespace
} // namespace game::progression::test
