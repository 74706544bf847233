// The season model: the clock, banking, paying, new seasons, and "season.save" with its loads and saves.
#include "engine/io/Files.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "progression/season/SeasonData.h"
#include "progression/season/SeasonManager.h"
#include "tests/NrbfBytes.h"
#include "tests/progression/season/SeasonFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

using nrbf_test::ByteBuilder;
using Bytes = std::vector<std::uint8_t>;

/// The record's graph as the format lays it out, by hand.
Bytes RecordBytes(int season, int bubbles, const std::vector<std::int32_t>* records) {
    ByteBuilder b;
    b.Header();                                        // root 1, header -1, version 1.0
    b.U8(0x0C).I32(2).Str("Bubble.Progression");       // BinaryLibrary 2
    b.U8(0x05).I32(1).Str("Season.SeasonData").I32(3); // ClassWithMembersAndTypes 1, 3 members
    b.Str("seasonIndex").Str("bubbles").Str("records");
    b.Raw({0x00, 0x00, 0x07}).Raw({0x08, 0x08, 0x08}).I32(2); // Primitive Int32 x2, PrimitiveArray Int32; library 2
    b.I32(season).I32(bubbles);
    if (records == nullptr) {
        b.U8(0x0A); // ObjectNull
    } else {
        // The member holds only a reference to object 3; the array follows the class as a record
        // of its own. That puts its type byte, id, length, element type and values at the end of
        // the stream, just before the closing byte.
        b.U8(0x09).I32(3); // MemberReference 3
        b.U8(0x0F)
            .I32(3)
            .I32(static_cast<std::int32_t>(records->size()))
            .U8(0x08)
            .Ints(*records); // ArraySinglePrimitive
                             // 3
    }
    b.U8(0x0B); // MessageEnd
    return b.bytes;
}

TEST(SeasonClock, IndexDaysAndHoursFromTheSeasonBegin) {
    struct Case {
        const char* name;
        std::int64_t ms;
        int index, days, hours;
    };
    // Rounding is to whole seconds, with halves going to the even one. A week has 604800 s:
    // 604799.5 rounds up to 604800 and opens season 1, 604798.5 rounds down to 604798, and
    // 604799.499 becomes 604799. The last two are still in season 0 with 0D 1H left. The instant
    // before the begin lies 6.5 days early, so its countdown shows 12D 12H while the index stays
    // 0.
    const Case cases[] = {
        {"the begin", UtcMs(2021, 7, 27), 0, 6, 0}, // the first hour shows 6D 0H, as computed
        {"one hour in", UtcMs(2021, 7, 27, 1), 0, 6, 23},
        {"a week later", UtcMs(2021, 8, 3), 1, 6, 0},
        {"earlier than the begin (days and hours as computed)", UtcMs(2021, 7, 20, 12), 0, 12, 12},
        {"half a second before the week's edge rounds to even: up", UtcMs(2021, 8, 2, 23, 59, 59, 500), 1, 6, 0},
        {"a second and a half before: down to even", UtcMs(2021, 8, 2, 23, 59, 58, 500), 0, 0, 1},
        {"just under half a second before", UtcMs(2021, 8, 2, 23, 59, 59, 499), 0, 0, 1},
        {"season 100's first day", UtcMs(2023, 6, 27, 12), 100, 6, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeasonManager::SeasonIndexAt(c.ms), c.index);
        EXPECT_EQ(SeasonManager::LeastDaysAt(c.ms), c.days);
        EXPECT_EQ(SeasonManager::LeastHoursAt(c.ms), c.hours);
    }
}

TEST(SeasonTrack, AmountsAndChainsAsLaidDown) {
    SeasonManager manager;
    ASSERT_EQ(manager.Tasks().size(), 25u);
    int total = 0;
    for (const auto& task : manager.Tasks()) {
        total += task->GetTaskAmount();
    }
    // Pins the sum over the 25 tasks, so a changed amount shows up even where no other test uses
    // that task.
    EXPECT_EQ(total, 9427);
    EXPECT_EQ(manager.Task(0).GetTaskAmount(), 0);
    std::vector<std::string> chain;
    for (const RewardList* node = manager.Task(24).GetRewards(); node != nullptr; node = node->Next.get()) {
        // Writes each node as the type's number and its count, so "0:25" is a node of type 0 with
        // 25 of it. The order of the nodes is part of the check.
        chain.push_back(std::to_string(static_cast<int>(node->Value.type)) + ":" + std::to_string(node->Value.count));
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"0:25", "2:1", "1:1"}))
        << "appended GOLD, NECTAR, BOMB: linked behind the head";
    // The qualified call bypasses the override and reaches the base version, which throws; a task
    // kind has to supply its own amount.
    EXPECT_THROW(BubbleEmitTask(0, 1).BasicTask::GetTaskAmount(), NotSupportedError);
}

TEST(SeasonRecord, IndexerReadsMissingAsNotCompletedAndGrowsOnWrite) {
    SeasonData data;
    // Starts with no array at all, as opposed to an empty one; reading must cope with that and the
    // first write must create it.
    data.records.reset();
    EXPECT_EQ(data.Item(3), 0);
    data.SetItem(2, 1);
    EXPECT_EQ(data.records, (std::vector<std::int32_t>{0, 0, 1}));
    data.SetItem(4, 2);
    // Writing index 4 into three entries fills the skipped index 3 with 0. Reads past the end give
    // 0 without growing the array.
    EXPECT_EQ(data.records, (std::vector<std::int32_t>{0, 0, 1, 0, 2}));
    EXPECT_EQ(data.Item(7), 0);
    EXPECT_EQ(data.Item(-1), 0);
    // A negative index is harmless to read but throws on write, since no amount of growth could
    // make room for it.
    EXPECT_THROW(data.SetItem(-1, 1), std::out_of_range);
}

TEST(SeasonFile, GoldenBytesWithAndWithoutRecords) {
    const std::vector<std::int32_t> statuses{1, 2, 0};
    SeasonData with{7, 40, statuses};
    // Encode and Decode are each held against bytes built by hand. A plain round trip would miss a
    // layout mistake that both of them shared.
    EXPECT_EQ(with.Encode(), RecordBytes(7, 40, &statuses));
    EXPECT_EQ(SeasonData::Decode(RecordBytes(7, 40, &statuses)), with);

    // The absent array is written as a null member and must come back as nullopt, not as an empty
    // vector.
    SeasonData without{-1, 0, std::nullopt};
    EXPECT_EQ(without.Encode(), RecordBytes(-1, 0, nullptr));
    EXPECT_EQ(SeasonData::Decode(RecordBytes(-1, 0, nullptr)), without);
}

TEST(SeasonFile, ForeignOrDamagedBytesCountAsAbsent) {
    const std::vector<std::int32_t> three{1, 1, 1};
    Bytes good = RecordBytes(3, 10, &three);
    // Overwrites in place, so both texts must have the same length and the first must occur in the
    // bytes. The length prefixes then stay right and the name is the only thing that differs.
    auto replace = [](Bytes bytes, std::string_view from, std::string_view to) {
        auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        std::copy(to.begin(), to.end(), at);
        return bytes;
    };
    Bytes longArray = good;
    // The array claims 200 entries but holds 3.
    const std::size_t lengthAt = good.size() - 1 - 12 - 1 - 4;
    longArray[lengthAt] = 200;
    // One entry over the limit of 1024, with the bytes really present, so that the limit itself
    // rejects it and not a shortage of data.
    std::vector<std::int32_t> many(1025, 0);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each case breaks one thing. The 40-byte cut ends inside the library name, because the header
    // takes 17 bytes and the library record 24.
    const Case cases[] = {
        {"another class", replace(good, "Season.SeasonData", "Season.OtherDatas")},
        {"another member", replace(good, "bubbles", "bubblez")},
        {"an array longer than its bytes", longArray},
        {"an array of more than 1024", RecordBytes(3, 10, &many)},
        {"cut short", Bytes(good.begin(), good.begin() + 40)},
        {"not a graph", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"empty", Bytes{}},
    };
    // The unchanged bytes must decode first; otherwise the cases below could fail for a reason
    // they all share.
    ASSERT_TRUE(SeasonData::Decode(good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(SeasonData::Decode(c.bytes, &why), std::nullopt);
        EXPECT_FALSE(why.empty());
    }
}

// ---- the manager, loaded ------------------------------------------------------------------------

TEST_F(SeasonTest, BeforeALoadTheRecordAndBankingRaise) {
    // The messages are compared as well as the type, hence try and catch. Without ADD_FAILURE a
    // call that throws nothing would pass unnoticed.
    try {
        Season_().SeasonInfo();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call get SeasonData Before Loaded");
    }
    try {
        (void)Season_().SeasonBubbleCompleted(10);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Season load failed?");
    }
    EXPECT_THROW(Season_().StartNewSeason(), std::logic_error);
    Load();
    // Saving nullopt after the load leaves the manager loaded but without a record, a state that
    // has its own message.
    Season_().SaveSeasonData(std::nullopt);
    try {
        Season_().SeasonInfo();
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SeasonData is null when loaded!why it happened!");
    }
}

TEST_F(SeasonTest, ANewPlayerStartsFromTheDefaultRecordAndTheFirstSeasonMakesTaskZeroCollectable) {
    Load();
    // Index -1 lies below any season the clock yields, so a new player's record always counts as
    // older and StartNewSeason can replace it.
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, -1);
    EXPECT_FALSE(std::filesystem::exists(SeasonManager::SavePath())) << "the default record is not saved by the load";
    Season_().StartNewSeason();
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season);
    EXPECT_EQ(Season_().Task(0).GetStatus(), TaskStatus::CompletedNotGet);
    // Task 0 asks for zero bubbles and is therefore waiting at once; it is the single tip counted
    // here.
    EXPECT_EQ(Season_().GetTipsCount(), 1);
    const auto disk = OnDisk();
    ASSERT_TRUE(disk);
    EXPECT_EQ(*disk, Season_().SeasonInfo());
    EXPECT_TRUE(Logged("Save seasonData succeed"));
}

TEST_F(SeasonTest, BankingCompletesTwoTasksAndReachesTheThird) {
    LoadRecord(Season, 150, GotUpTo(3));
    // Task 3 needs 214 and the pool holds 150, so 64 finish it. The next 285 fill task 4 exactly,
    // and the last 40 stay in the pool towards task 5's 300.
    const auto results = Season_().SeasonBubbleCompleted(64 + 285 + 40);
    ASSERT_TRUE(results);
    // The fields read as task index, bubbles before, bubbles after and amount needed. Tasks
    // reached later start from 0, because the pool was used up by the one before.
    EXPECT_EQ(*results, (std::vector<TaskResult>{{3, 150, 214, 214}, {4, 0, 285, 285}, {5, 0, 40, 300}}));
    SeasonData& record = Season_().SeasonInfo();
    EXPECT_EQ(record.bubbles, 40);
    EXPECT_EQ(record.Item(3), 1);
    EXPECT_EQ(record.Item(4), 1);
    EXPECT_EQ(record.Item(5), 0);
    EXPECT_EQ(Season_().Task(4).GetStatus(), TaskStatus::CompletedNotGet);
    EXPECT_EQ(Season_().GetCurrentTaskIndex(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"done 12 3", "done 12 4"})) << "hours since the season began";
    // No explicit save was made in this test; banking writes the record itself.
    EXPECT_EQ(OnDisk(), record);
}

TEST_F(SeasonTest, BankingCasesThatYieldOneRowOrNothing) {
    struct Case {
        const char* name;
        int recordSeason;
        int top;
        int bank;
        std::optional<std::vector<TaskResult>> expected;
    };
    // A nullopt means that banking was declined, which differs from a result with rows. Zero
    // bubbles are accepted: the row starts and ends at 150 of 214.
    const Case cases[] = {
        {"zero bubbles: one row at the pool", Season, 30, 0, std::vector<TaskResult>{{3, 150, 150, 214}}},
        {"an older season's record", Season - 1, 30, 500, std::nullopt},
        {"a later season's record (the clock went back)", Season + 1, 30, 500, std::nullopt},
        {"locked", Season, 29, 500, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Role()->SetTopestLevel(c.top);
        LoadRecord(c.recordSeason, 150, GotUpTo(3));
        // Lets earlier writes settle before the count is taken, so the difference below belongs to
        // this banking call alone.
        AwaitSaves();
        const int savesBefore = Saves();
        EXPECT_EQ(Season_().SeasonBubbleCompleted(c.bank), c.expected);
        EXPECT_EQ(Season_().SeasonInfo().bubbles, 150) << "the pool is left alone";
        AwaitSaves();
        EXPECT_EQ(Saves() - savesBefore, c.expected ? 1 : 0) << "banking saves even when it adds nothing";
    }
}

TEST_F(SeasonTest, BankingEverythingLeavesTheExcessInThePoolAndThenDeclines) {
    LoadRecord(Season, 0, GotUpTo(23));
    // The two open tasks take 558 + 572 = 1130 of the 1230 bubbles and leave 100 with no task to
    // go to.
    const auto results = Season_().SeasonBubbleCompleted(558 + 572 + 100);
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, (std::vector<TaskResult>{{23, 0, 558, 558}, {24, 0, 572, 572}}));
    EXPECT_EQ(Season_().SeasonInfo().bubbles, 100);
    EXPECT_TRUE(Season_().AllTaskCompleted());
    // Once nothing is left to complete, the focus is -1 while the current index stays on the last
    // task, 24. Code that uses the focus as an index has to check for -1 first.
    EXPECT_EQ(Season_().GetFocusIndex(), -1);
    EXPECT_EQ(Season_().GetCurrentTaskIndex(), 24);
    EXPECT_EQ(Season_().SeasonBubbleCompleted(50), std::nullopt);
    // The declined 50 are not added to the pool; it stays at 100 instead of reaching 150.
    EXPECT_EQ(Season_().SeasonInfo().bubbles, 100);
}

TEST_F(SeasonTest, AClockSetBackNeverReplacesALaterSeason) {
    LoadRecord(Season, 20, GotUpTo(3));
    // The clock now computes season 99 against a stored 100. Only a later season counts as a
    // change, so StartNewSeason keeps both the index and the 20 bubbles.
    SetNow(UtcMs(2023, 6, 20, 12)); // a week back
    EXPECT_FALSE(Season_().SeasonChanged());
    Season_().StartNewSeason();
    EXPECT_EQ(Season_().SeasonInfo().seasonIndex, Season);
    EXPECT_EQ(Season_().SeasonInfo().bubbles, 20);
    EXPECT_EQ(Season_().SeasonBubbleCompleted(100), std::nullopt) << "dropped until the clock is back";
    SetNow(UtcMs(2023, 6, 27, 13));
    // The record was left whole while the clock was wrong, so banking resumes as soon as the
    // seasons match again.
    EXPECT_TRUE(Season_().SeasonBubbleCompleted(100));
}

TEST_F(SeasonTest, PayingEverythingThatWaitsPaysEachRewardOnceWithoutSaving) {
    std::vector<std::int32_t> statuses = GotUpTo(10);
    statuses[10] = 1;
    statuses.resize(25, 2);
    statuses[24] = 1;
    LoadRecord(Season, 0, statuses);
    RoleComponent& role = *GameManager::Role();
    const int gold = role.GoldAmount(), paint = role.PaintCount(), boom = role.BoomCount();
    // Taken after the load, so an unchanged time at the end shows that paying wrote nothing.
    const auto written = std::filesystem::last_write_time(SeasonManager::SavePath());
    auto chain = Season_().GetAllUnGotPrize();
    ASSERT_NE(chain, nullptr);
    // Tasks 10 and 24 are the ones waiting. Task 24 brings 3 nodes with 25 gold, which leaves 2
    // nodes and 5 gold for task 10: 5 nodes and 30 gold together.
    EXPECT_EQ(chain->Count(), 5);
    EXPECT_EQ(role.GoldAmount(), gold + 30);
    EXPECT_EQ(role.PaintCount(), paint + 2);
    EXPECT_EQ(role.BoomCount(), boom + 1);
    // The payment changes the role's amounts but not the statuses, so a caller must move on from
    // this record or the same rewards would be found waiting again.
    EXPECT_EQ(Season_().Task(10).GetStatus(), TaskStatus::CompletedNotGet) << "statuses stay";
    AwaitSaves();
    EXPECT_EQ(std::filesystem::last_write_time(SeasonManager::SavePath()), written);
    EXPECT_EQ(OnDisk()->Item(10), 1);
}

TEST_F(SeasonTest, AZeroBubbleTaskReadNotCompletedCountsFull) {
    SeasonData data{Season, 0, std::nullopt}; // an old file without statuses
    WriteFile(data.Encode());
    Load();
    ISeasonTask& first = Season_().Task(0);
    EXPECT_EQ(first.GetStatus(), TaskStatus::NotCompleted);
    const float progress = first.CalculateProgress(Season_().SeasonInfo());
    // Dividing 0 by 0 would give NaN, so a task that needs nothing has to report full progress
    // even while its status reads NotCompleted.
    EXPECT_FALSE(std::isnan(progress));
    EXPECT_EQ(progress, 1.0f);
    EXPECT_EQ(first.ToString(Season_().SeasonInfo()), "0/0");
    EXPECT_EQ(Season_().Task(5).ToString(Season_().SeasonInfo()), "0/300");
    // Banking completes it at once and grows the missing statuses.
    const auto results = Season_().SeasonBubbleCompleted(10);
    ASSERT_TRUE(results);
    // Task 0 completes with an all-zero row before any of the 10 bubbles are used.
    EXPECT_EQ(results->front(), (TaskResult{0, 0, 0, 0}));
    EXPECT_EQ(Season_().SeasonInfo().Item(0), 1);
}

TEST_F(SeasonTest, AShortStatusArrayReadsTheMissingTasksAsNotCompleted) {
    LoadRecord(Season, 5, std::vector<std::int32_t>{2, 2});
    EXPECT_EQ(Season_().Task(1).GetStatus(), TaskStatus::Got);
    EXPECT_EQ(Season_().Task(2).GetStatus(), TaskStatus::NotCompleted);
    EXPECT_EQ(Season_().GetCurrentTaskIndex(), 2);
    Season_().Task(2).SetStatus(TaskStatus::CompletedNotGet);
    Season_().Collect(Season_().Task(2));
    // Setting the status of task 2 grows the array from two to three entries and no further; the
    // remaining tasks go on reading as NotCompleted.
    EXPECT_EQ(Season_().SeasonInfo().records->size(), 3u);
    // Collect turned the stored 1 into 2 and saved it without a separate call to Save.
    EXPECT_EQ(OnDisk()->Item(2), 2);
}

TEST_F(SeasonTest, ADamagedFileLoadsAsTheDefaultRecordAndStaysOnDisk) {
    const Bytes damaged{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x13};
    WriteFile(damaged);
    Load();
    EXPECT_EQ(Season_().SeasonInfo(), SeasonManager::CreateDefaultSeasonData());
    EXPECT_TRUE(Logged("load SeasonData failed of path:" + SeasonManager::SavePath().string() + " exception=>"));
    // The load falls back in memory only. The unreadable bytes stay as they were until something
    // saves a record over them.
    EXPECT_EQ(engine::FileSystem::Default().ReadAll(SeasonManager::SavePath()), damaged);
}

TEST_F(SeasonTest, OverlappingSavesEndWithTheLatestSnapshot) {
    LoadRecord(Season, 0, GotUpTo(1));
    // Twenty saves are started without waiting between them, so their writes can overlap on the
    // workers.
    for (int i = 1; i <= 20; ++i) {
        Season_().SeasonInfo().bubbles = i;
        Season_().Save();
    }
    Season_().SeasonInfo().bubbles = 99; // changed after the last save: not on disk
    const auto disk = OnDisk();
    ASSERT_TRUE(disk);
    // 20 shows that the last save wins whatever order the workers finish in. That it is not 99
    // shows that Save copies the record when called, so later edits do not leak into a pending
    // write.
    EXPECT_EQ(disk->bubbles, 20);
}

TEST_F(SeasonTest, AFailedWriteIsLoggedAsAFailureAndTheNextSaveWritesAgain) {
    engine::FaultyFileSystem faulty;
    // Declared after the faulty file system, so it is destroyed first and the override ends while
    // its target still exists.
    engine::ScopedFileSystemOverride use(faulty);
    Load();
    // Only the next rename of the season file fails. The scratch file can still be written, so the
    // failure strikes at the last step of the save.
    faulty.FailNext(engine::FaultyFileSystem::Op::Rename, 1, SeasonManager::SeasonSavedName);
    Season_().StartNewSeason();
    AwaitSaves();
    EXPECT_TRUE(Logged("Save seasonData failed!=>"));
    EXPECT_EQ(Saves(), 0) << "a failed write is not reported as a success";
    EXPECT_FALSE(faulty.Exists(SeasonManager::SavePath()));
    // The record in memory survived the failed write, so a plain Save is enough to put it on disk.
    Season_().Save();
    AwaitSaves();
    EXPECT_EQ(Saves(), 1);
    auto bytes = faulty.ReadAll(SeasonManager::SavePath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(SeasonData::Decode(*bytes), Season_().SeasonInfo());
    bool renamed = false;
    for (const auto& line : faulty.Log()) {
        // Lines marked as failed are skipped, because the first attempt's rename must not count as
        // the proof.
        renamed = renamed || (line.rfind("rename ", 0) == 0 && line.find("season.save") != std::string::npos &&
                              line.find("failed") == std::string::npos);
    }
    EXPECT_TRUE(renamed) << "written to a scratch file, then renamed over the record";
}

} // namespace
} // namespace game::progression::test
