// The daily-challenge model: the level choice, completions, the latest open day, the boxes, the
// counters, the backup fields and the stored record.
#include "engine/core/Calendar.h"
#include "engine/core/FramePacing.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveFailures.h"
#include "game/foundation/backup/BackupData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/Level.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "runtime/archives/Archives.h"
#include "runtime/core/Hooks.h"
#include "tests/progression/tasks/TaskFixture.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace game::progression::test {
namespace {

using M = DailyChallengeManager;
using Days = std::vector<std::int32_t>;

// Puts a catalogue of blank levels in place of the shipped one, so that the level numbers in these
// tests depend on the catalogue's size and the record alone.
struct DailyChallengeModelTest : TaskTest {
    std::vector<Level> savedAssets;
    void SetUp() override {
        TaskTest::SetUp();
        savedAssets = CoinLevelManager::Ins().Assets;
        // 25 entries have the indices 0 to 24: the first five are handed out in order, and 5 to 24
        // make the bag of twenty.
        CoinLevelManager::Ins().Assets.assign(25, Level{});
    }
    void TearDown() override {
        // The catalogue belongs to a process-wide manager, so it is put back for the tests that
        // follow.
        CoinLevelManager::Ins().Assets = savedAssets;
        TaskTest::TearDown();
    }
    std::filesystem::path RecordFile() const { return folder.Path() / "ObjectFiles" / "challenge_info.json"; }
    // Runs two seconds of engine time in steps of 1/60 s. Loading and saving the record finish
    // during these steps, so a test must settle before it reads the file or looks at a load's
    // result.
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            engine::StepAlongsideWorkers(engine, 1.0 / 60.0);
        }
    }
    std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The date has to be chosen first, because the completion takes no argument and works on the
    // date last set.
    void Complete(int y, int m, int d) {
        M::SetChallengeDate({y, m, d});
        M::CompleteDailyChallenge();
    }
    // Each match overwrites the one before, so the parameters of the latest event with this name
    // remain. The result is empty when none was sent, which is why callers check the size before
    // they index it.
    std::vector<Kelvra::EventParameter> Last(const std::string& name) const {
        std::vector<Kelvra::EventParameter> found;
        for (const auto& sent : analysis.Sent()) {
            if (sent.event.EventName == name) {
                found = sent.event.Parameters;
            }
        }
        return found;
    }
};

TEST_F(DailyChallengeModelTest, TheFirstFiveAreEntriesZeroToFourAndALossReplays) {
    // Below five wins the total is itself the entry: a total of 2 gives 1000000 + 2.
    for (int won : {0, 1, 2}) {
        M::dailyChallengeCompleteData.completeAllCount = won;
        EXPECT_EQ(M::ChooseLevel(), 1000000 + won);
    }
    // Choosing a level does not raise the total; a win does. The same total therefore gives the
    // same level again.
    EXPECT_EQ(M::ChooseLevel(), 1000002); // the third was lost: it comes again
    // The bag is not filled as long as the first five entries are being played.
    EXPECT_TRUE(M::dailyChallengeCompleteData.levels.empty());
}

TEST_F(DailyChallengeModelTest, TwentyStartsCoverEntriesFiveToTwentyFourOnceAndTheNextRefills) {
    M::dailyChallengeCompleteData.completeAllCount = 5;
    std::uint32_t seed = 7;
    // A seeded generator keeps the draws the same from run to run. The remainder keeps the index
    // below the bag's current size.
    const M::DrawIndex draw = [&seed](std::size_t size) { return (seed = seed * 1103515245u + 12345u) % size; };
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        // The set swallows repeats, so a size of 20 after 20 draws proves that no entry came
        // twice.
        seen.insert(M::ChooseLevel(draw) - 1000000);
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 24);
    // The last draw leaves the bag empty. The refill waits for the next start, which puts twenty
    // entries in and takes one out, leaving 19.
    EXPECT_TRUE(M::dailyChallengeCompleteData.levels.empty());
    const int next = M::ChooseLevel(draw) - 1000000;
    EXPECT_GE(next, 5);
    EXPECT_LE(next, 24);
    EXPECT_EQ(M::dailyChallengeCompleteData.levels.size(), 19u);
}

TEST_F(DailyChallengeModelTest, ABagNumberTheCatalogueLacksIsNeverDrawn) {
    CoinLevelManager::Ins().Assets.assign(8, Level{}); // entries 0..7
    M::dailyChallengeCompleteData.completeAllCount = 9;
    // 30 lies past the eight entries and -1 before them, so 6 is the one number that can be drawn.
    // Index 0 then means 6, not the stored 30.
    M::dailyChallengeCompleteData.levels = {30, 6, -1};
    const M::DrawIndex first = [](std::size_t) { return 0; };
    EXPECT_EQ(M::ChooseLevel(first), 1000006);
    EXPECT_EQ(M::ChooseLevel(first), 1000005); // refilled with only 5, 6 and 7
    // The refill gave 5, 6 and 7, and index 0 took the 5.
    EXPECT_EQ(M::dailyChallengeCompleteData.levels, (Days{6, 7}));
}

TEST_F(DailyChallengeModelTest, StartGameMakesTheLevelCurrent) {
    // Three wins lead to entry 3, so the current level becomes 1000003.
    M::dailyChallengeCompleteData.completeAllCount = 3;
    M::StartGame();
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1000003);
}

TEST_F(DailyChallengeModelTest, AMissedDayCompletedNextMonthCountsForTheMonthOfTheWin) {
    SetLocal(2024, 5, 3);
    // The stored counters still belong to April: nine wins and two opened boxes. The win on 3 May
    // must clear them before it counts itself, or the month would show ten.
    M::dailyChallengeCompleteData.currentMonth = 4;
    M::dailyChallengeCompleteData.completeMonthCount = 9;
    M::dailyChallengeCompleteData.openBoxCount = 2;
    Complete(2024, 4, 7);
    // A reference to the live record, so the checks after the second completion see its current
    // values.
    const auto& r = M::dailyChallengeCompleteData;
    EXPECT_EQ(r.currentMonth, 5);
    EXPECT_EQ(r.completeMonthCount, 1);
    EXPECT_EQ(r.openBoxCount, 0);
    EXPECT_EQ(r.completeAllCount, 1);
    // The day is filed under the month it belongs to, April, although the counters went to May.
    EXPECT_EQ(M::GetMonthData(2024, 4).DayList, (Days{7}));
    // The key holds the month of the win, the month of the day and the day: won in May, for 7
    // April.
    EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), "5#4#7");
    EXPECT_TRUE(console.Contains(engine::LogType::Log, "DailyChallenge 挑战完成 完成日期：年 2024  月 4 日 7"));

    // Again: nothing changes, not even the guide's key.
    engine::PlayerPrefs::SetString(M::KeyCalendarGuide, "");
    // The 7th is already in April's list, so the completion ends without counting. The emptied key
    // shows that the celebration is not requested a second time either.
    Complete(2024, 4, 7);
    EXPECT_EQ(r.completeAllCount, 1);
    EXPECT_EQ(r.completeMonthCount, 1);
    EXPECT_EQ(M::GetMonthData(2024, 4).DayList, (Days{7}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyCalendarGuide), "");

    // The save reaches the disk some steps after the completion, so the file is read after
    // settling.
    Settle();
    EXPECT_NE(ReadFile(RecordFile()).find(R"("DayList":[7])"), std::string::npos);
}

TEST_F(DailyChallengeModelTest, ACompletionWithoutAChosenDateChangesNothing) {
    SetLocal(2024, 5, 3);
    M::CompleteDailyChallenge();
    // February 2024 has 29 days, so the 30th is no date and counts as none chosen.
    Complete(2024, 2, 30);
    EXPECT_EQ(M::dailyChallengeCompleteData, DailyChallengeCompleteData{});
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(M::KeyCalendarGuide));
}

TEST_F(DailyChallengeModelTest, TheAdvertisementMarkIsKeptOncePerDay) {
    SetLocal(2024, 5, 3);
    M::SetChallengeDate({2024, 5, 1});
    M::CompleteDailyAD();
    M::CompleteDailyAD();
    // The mark goes into a list of its own, and the second call finds the 1st already there.
    EXPECT_EQ(M::GetMonthData(2024, 5).DayAdList, (Days{1}));
}

TEST_F(DailyChallengeModelTest, TheLatestOpenDayLooksBackToTheFirstOfThePreviousMonth) {
    const auto days = [](int from, int to) {
        Days list;
        for (int d = from; d <= to; ++d) {
            list.push_back(d);
        }
        return list;
    };
    SetLocal(2024, 3, 15);
    // 2024 is a leap year, so 1 to 29 fills February. With March filled up to today, no open day
    // is left.
    M::GetMonthData(2024, 2).DayList = days(1, 29);
    M::GetMonthData(2024, 3).DayList = days(1, 15);
    EXPECT_EQ(M::GetLatelyDateTime(), std::nullopt);
    // Days 1 to 13 and the 15th are done, which leaves the 14th as the latest gap.
    M::GetMonthData(2024, 3).DayList = days(1, 13);
    M::GetMonthData(2024, 3).DayList.push_back(15);
    EXPECT_EQ(M::GetLatelyDateTime(), (engine::LocalDate{2024, 3, 14}));
    M::GetMonthData(2024, 3).DayList = days(1, 15);
    // The single gap is now 1 February, the furthest day the search reaches.
    M::GetMonthData(2024, 2).DayList = days(2, 29);
    EXPECT_EQ(M::GetLatelyDateTime(), (engine::LocalDate{2024, 2, 1}));

    // Across the year: December counts as the month before January, November is not searched.
    SetLocal(2025, 1, 10);
    M::GetMonthData(2025, 1).DayList = days(1, 10);
    // November has no completed day here. The empty result therefore proves that the search ends
    // at 1 December.
    M::GetMonthData(2024, 12).DayList = days(1, 31);
    EXPECT_EQ(M::GetLatelyDateTime(), std::nullopt);
    M::GetMonthData(2024, 12).DayList = days(1, 30);
    EXPECT_EQ(M::GetLatelyDateTime(), (engine::LocalDate{2024, 12, 31}));
    EXPECT_TRUE(M::IsCompleteToday());
}

TEST_F(DailyChallengeModelTest, BoxesAreEarnedAtOneSevenFourteenAndTheMonthsLength) {
    // The fourth box follows the length of the month: 28 wins earn it in February 2023, while
    // February 2024 needs 29. A count past the month's end, such as 31 in April, still gives four.
    struct Case {
        int y, m, count, boxes;
    } cases[] = {
        {2024, 4, 0, 0},  {2024, 4, 1, 1},  {2024, 4, 6, 1},  {2024, 4, 7, 2},  {2024, 4, 13, 2},
        {2024, 4, 14, 3}, {2024, 4, 29, 3}, {2024, 4, 30, 4}, {2024, 4, 31, 4}, {2023, 2, 27, 3},
        {2023, 2, 28, 4}, {2024, 2, 28, 3}, {2024, 2, 29, 4},
    };
    for (const Case& c : cases) {
        // The length is taken from the clock's month, so the clock is set for each row; the day
        // itself plays no part.
        SetLocal(c.y, static_cast<unsigned>(c.m), 5);
        M::dailyChallengeCompleteData.completeMonthCount = c.count;
        EXPECT_EQ(M::GetBoxCount(), c.boxes) << c.y << "-" << c.m << " at " << c.count;
    }
    EXPECT_EQ(M::GetBoxReward(1).size(), 3u);
    EXPECT_EQ(M::GetBoxReward(3).back().categoryConvert, static_cast<int>(Rewards::RewardType::NECTAR));
    EXPECT_EQ(M::GetBoxReward(2)[0].number, 300);
    // The boxes are numbered from 0 to 3, and an index outside that gives an empty list instead of
    // a failure.
    EXPECT_TRUE(M::GetBoxReward(4).empty());
    EXPECT_TRUE(M::GetBoxReward(-1).empty());
    EXPECT_EQ(M::GetMonth(1), "JAN");
    EXPECT_EQ(M::GetMonth(12), "DEC");
    // Months count from 1 to 12; a number past the end gives an empty name.
    EXPECT_EQ(M::GetMonth(13), "");
}

TEST_F(DailyChallengeModelTest, TheDayCountersCountTodayAndStartAgainOnAnotherDay) {
    // The key holds the day of the month and the count. On the 12th "12#3" reads as 3 and is
    // raised to "12#4"; on the 13th it reads as 0 and becomes "13#1". Text with a missing part, an
    // extra part or stray letters reads like an absent key.
    struct Case {
        const char* stored;
        int day;
        int count;
        const char* after;
    } cases[] = {
        {"12#3", 12, 3, "12#4"},   {"12#3", 13, 0, "13#1"}, {nullptr, 12, 0, "12#1"}, {"12", 12, 0, "12#1"},
        {"12#3#1", 12, 0, "12#1"}, {"x#3", 12, 0, "12#1"},  {"12#3x", 12, 0, "12#1"},
    };
    for (const Case& c : cases) {
        // The row without a stored value needs the key gone, not left over from the row before.
        engine::PlayerPrefs::DeleteKey(M::KeyShowAdCount);
        if (c.stored != nullptr) {
            engine::PlayerPrefs::SetString(M::KeyShowAdCount, c.stored);
        }
        SetLocal(2024, 4, static_cast<unsigned>(c.day)); // a 12th of March's count still counts on 12 April
        EXPECT_EQ(M::GetShowAdCount(), c.count) << (c.stored ? c.stored : "absent");
        M::SetShowAdCount();
        EXPECT_EQ(engine::PlayerPrefs::GetString(M::KeyShowAdCount), c.after) << (c.stored ? c.stored : "absent");
    }
    SetLocal(2024, 4, 12);
    for (int times : {1, 2, 3}) {
        // The counter is raised before the event is built, so the first showing of a day reports
        // 1.
        M::SendDailyChallenge_popup_pv();
        ASSERT_EQ(Last("daily_challenge_popup_pv").size(), 1u);
        EXPECT_EQ(Last("daily_challenge_popup_pv")[0], (Kelvra::EventParameter{"popup_times", times}));
    }
    SetLocal(2024, 4, 13);
    M::SendDailyChallenge_popup_pv();
    EXPECT_EQ(Last("daily_challenge_popup_pv")[0], (Kelvra::EventParameter{"popup_times", 1}));
}

TEST_F(DailyChallengeModelTest, ABackupOnTheSecondOfJanuaryRestoresBothMonths) {
    SetLocal(2025, 1, 2);
    auto& r = M::dailyChallengeCompleteData;
    // The values are, in order, the current month, its wins, its opened boxes, the wins in all,
    // the bag and the list of months.
    r = {1, 3, 1, 40, {6, 9}, {}};
    M::GetMonthData(2025, 1).DayList = {1, 2};
    M::GetMonthData(2024, 12) = {2024, 12, {30, 31}, {30}};
    BackupData backup;
    M::BackData(backup);
    // The day arrays begin with the year and the month, so 2025, 1, 1, 2 means the 1st and 2nd of
    // January 2025. The advertisement arrays hold bare days and rely on the day array for their
    // month.
    EXPECT_EQ(backup.dailyChallenge_CurrentMonthDay, (Days{2025, 1, 1, 2}));
    EXPECT_EQ(backup.dailyChallenge_CurrentMonthDayAD, Days{});
    EXPECT_EQ(backup.dailyChallenge_LastMonthDay, (Days{2024, 12, 30, 31}));
    EXPECT_EQ(backup.dailyChallenge_LastMonthDayAD, (Days{30}));
    EXPECT_EQ(backup.dailyChallenge_CompleteAllCount, 40);

    // This empties the live record, so what the checks find afterwards can have come from the
    // backup alone.
    r = {};
    M::RestoreBackup(backup);
    EXPECT_EQ(r.completeAllCount, 40);
    // The month's count is carried as it was: it is 3 although January lists two days.
    EXPECT_EQ(r.completeMonthCount, 3);
    EXPECT_TRUE(r.levels.empty()); // the bag is not part of the backup
    EXPECT_EQ(M::GetMonthData(2025, 1).DayList, (Days{1, 2}));
    EXPECT_EQ(M::GetMonthData(2024, 12), (DailyChallengeMonthData{2024, 12, {30, 31}, {30}}));
}

TEST_F(DailyChallengeModelTest, ABadBackupRestoresOnlyWhatIsSound) {
    SetLocal(2025, 3, 2);
    // No current-month array, or an empty one: nothing at all.
    for (std::optional<Days> current : {std::optional<Days>{}, std::optional<Days>{Days{}}}) {
        BackupData backup;
        backup.dailyChallenge_CompleteAllCount = 9;
        backup.dailyChallenge_CurrentMonthDay = current;
        M::RestoreBackup(backup);
        // Even the total of 9 is left out when the current-month array gives no month.
        EXPECT_EQ(M::dailyChallengeCompleteData, DailyChallengeCompleteData{});
    }
    // Days out of the month's range and repeats are dropped; a last-month array under two values is skipped.
    BackupData backup;
    backup.dailyChallenge_CompleteAllCount = 9;
    // The month is February 2025 with 28 days: 0, 29 and -4 fall outside it and the second 3 is a
    // repeat, which leaves 3 and 28.
    backup.dailyChallenge_CurrentMonthDay = Days{2025, 2, 0, 3, 3, 29, 28, -4};
    backup.dailyChallenge_CurrentMonthDayAD = Days{3, 3, 40};
    // Without a month in this array, the advertisement day 1 has nowhere to go and is dropped too.
    backup.dailyChallenge_LastMonthDay = Days{2025};
    backup.dailyChallenge_LastMonthDayAD = Days{1};
    M::RestoreBackup(backup);
    EXPECT_EQ(M::dailyChallengeCompleteData.completeAllCount, 9);
    EXPECT_EQ(M::GetMonthData(2025, 2), (DailyChallengeMonthData{2025, 2, {3, 28}, {3}}));
    EXPECT_EQ(M::dailyChallengeCompleteData.dailyChallengeMonthDatas.size(), 1u);
    // A single value names no month either.
    backup.dailyChallenge_CurrentMonthDay = Days{2025};
    M::RestoreBackup(backup);
    // The one entry is February's from the restore before; this second restore adds none.
    EXPECT_EQ(M::dailyChallengeCompleteData.dailyChallengeMonthDatas.size(), 1u);
}

TEST_F(DailyChallengeModelTest, TheRecordIsStoredWithItsKeysAndADamagedOneIsSetAside) {
    SetLocal(2024, 4, 7);
    M::dailyChallengeCompleteData = {4, 1, 1, 6, {5, 8}, {{2024, 4, {7}, {}}}};
    M::SaveDate();
    Settle();
    // The whole text is compared, so renaming or reordering a field of the record fails here.
    EXPECT_EQ(ReadFile(RecordFile()),
              R"({"currentMonth":4,"completeMonthCount":1,"openBoxCount":1,"completeAllCount":6,"levels":[5,8],)"
              R"("dailyChallengeMonthDatas":[{"Year":2024,"Month":4,"DayList":[7],"DayAdList":[]}]})");

    // With the archive released and the record emptied, the values must come back from the file.
    runtime::Archives::ReleaseArchive<runtime::IJsonArchive<DailyChallengeCompleteData>>("challenge_info");
    M::dailyChallengeCompleteData = {};
    auto load = M::LoadDate();
    Settle();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(M::dailyChallengeCompleteData, (DailyChallengeCompleteData{4, 1, 1, 6, {5, 8}, {{2024, 4, {7}, {}}}}));

    // This is valid JSON with text where a number belongs. One wrong field discards the whole
    // record, the readable month 4 included.
    const std::string damaged = R"({"currentMonth":4,"levels":["five"]})";
    runtime::Archives::ReleaseArchive<runtime::IJsonArchive<DailyChallengeCompleteData>>("challenge_info");
    // The temporary stream closes at the end of the statement, so the text is written before the
    // load starts.
    std::ofstream(RecordFile()) << damaged;
    auto again = M::LoadDate();
    Settle();
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(M::dailyChallengeCompleteData, DailyChallengeCompleteData{});
    // The unreadable text is kept unchanged beside the record, under the same name with an ending
    // added.
    EXPECT_EQ(ReadFile(RecordFile().string() + ".corrupt"), damaged);
}

TEST_F(DailyChallengeModelTest, ARecordReadAfterAFailedFirstReadKeepsItsDaysAndGainsTheNewOnes) {
    engine::FaultyFileSystem files;
    // Declared after the file system it uses, so the override ends before that file system is
    // destroyed.
    engine::ScopedFileSystemOverride disk(files);
    using Archive = runtime::IJsonArchive<DailyChallengeCompleteData>;
    SetLocal(2024, 4, 9);
    M::dailyChallengeCompleteData = {4, 1, 1, 6, {5, 8}, {{2024, 4, {7}, {}}}};
    M::SaveDate();
    Settle();
    runtime::Archives::ReleaseArchive<Archive>("challenge_info");

    // The start-up cannot read the file: the record begins anew.
    files.FailNext(engine::FaultyFileSystem::Op::Read, 1, "challenge_info");
    M::dailyChallengeCompleteData = {};
    auto load = M::LoadDate();
    Settle();
    ASSERT_TRUE(load.IsDone());
    ASSERT_EQ(M::dailyChallengeCompleteData, DailyChallengeCompleteData{});
    engine::SaveFailures::Clear();

    // The first save reads the record again, now successfully: the day won meanwhile joins it.
    Complete(2024, 4, 9);
    Settle();
    // The stored record and the new win are added up: the month goes from 1 to 2, the total from 6
    // to 7, and the 9th joins the 7th. The bag and the opened box come from the stored record.
    const DailyChallengeCompleteData merged{4, 2, 1, 7, {5, 8}, {{2024, 4, {7, 9}, {}}}};
    EXPECT_EQ(M::dailyChallengeCompleteData, merged);
    // Released and read once more, so that the merged record is checked on disk as well as in
    // memory.
    runtime::Archives::ReleaseArchive<Archive>("challenge_info");
    M::dailyChallengeCompleteData = {};
    auto reread = M::LoadDate();
    Settle();
    ASSERT_TRUE(reread.IsDone());
    EXPECT_EQ(M::dailyChallengeCompleteData, merged) << "as stored";
}

TEST_F(DailyChallengeModelTest, TheEventsCarryTheirParametersInOrder) {
    SetLocal(2024, 5, 3);
    M::SetChallengeDate({2024, 4, 7});
    CoinLevelManager::Ins().coinCount = 9;
    M::SendDailyChallenge_success_pv(6, 3, 12);
    const auto success = Last("daily_challenge_success_pv");
    ASSERT_GE(success.size(), 6u);
    EXPECT_EQ(success[0], (Kelvra::EventParameter{"star", 3}));
    EXPECT_EQ(success[1], (Kelvra::EventParameter{"bullet_use", 12}));
    EXPECT_EQ(success[2], (Kelvra::EventParameter{"reward_coin", 5})); // 9 x 0.6 toward zero
    // The first date is the chosen challenge day and the second is the clock's day; neither is
    // padded with zeros.
    EXPECT_EQ(success[3], (Kelvra::EventParameter{"challenge_which", std::string("2024_4_7")}));
    EXPECT_EQ(success[4], (Kelvra::EventParameter{"challenge_when", std::string("2024_5_3")}));
    EXPECT_EQ(success[5].Key, "challenge_times");

    M::SendDailyChallenge_failed_pv(6, 0.25f);
    const auto failed = Last("daily_challenge_failed_pv");
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed[0], (Kelvra::EventParameter{"complete_rate", 0.25f}));
    // The defeat window's choice on a coin level reaches it through its seam.
    M::InstallSeams();
    hooks::Call(ui::UiServices::Get().SendDailyChallengeFailedDone, 2);
    const auto failedDone = Last("daily_challenge_failed_done");
    ASSERT_FALSE(failedDone.empty());
    EXPECT_EQ(failedDone[0], (Kelvra::EventParameter{"how", 2}));

    // Stored out of order on purpose of the check below: "3#1" shows that the days are sent as
    // listed, not sorted.
    M::GetMonthData(2024, 5).DayList = {3, 1};
    M::GetMonthData(2024, 4).DayList = {7};
    M::SendDailyChallenge_info_pv(0, 2);
    const auto info = Last("daily_challenge_info_pv");
    ASSERT_GE(info.size(), 7u);
    EXPECT_EQ(info[2], (Kelvra::EventParameter{"challenge_currentmonth_day", std::string("3#1")}));
    EXPECT_EQ(info[3], (Kelvra::EventParameter{"challenge_lastmonth_day", std::string("7")}));
    EXPECT_EQ(info[5], (Kelvra::EventParameter{"start_tab", 2}));
}

TEST_F(DailyChallengeModelTest, TheCalendarHelpersKnowWeekdaysAndMonthLengths) {
    // Weekdays count from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(engine::Calendar::Weekday({2024, 9, 1}), 0); // a Sunday
    EXPECT_EQ(engine::Calendar::Weekday({2024, 6, 1}), 6); // a Saturday
    // 2100 is divisible by 100 but not by 400, so it is no leap year; 2000 is divisible by 400 and
    // is one.
    EXPECT_EQ(engine::Calendar::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(engine::Calendar::DaysInMonth(2000, 2), 29);
    // February has no 31st, so the day is cut to the month's last. From January the step goes to
    // December of the year before and keeps the day.
    EXPECT_EQ(engine::Calendar::PreviousMonth({2024, 3, 31}), (engine::LocalDate{2024, 2, 29}));
    EXPECT_EQ(engine::Calendar::PreviousMonth({2024, 1, 5}), (engine::LocalDate{2023, 12, 5}));
}

} // namespace
} // namespace game::progression::test
