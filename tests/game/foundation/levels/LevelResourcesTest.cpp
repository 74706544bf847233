/*
 * Covers looking up levels, loading their cell layouts part by part, replacing the catalogue, and
 * keeping play records. The fixture points resources at an empty folder and creates the hub, so
 * each test supplies assets through overrides and records through LoadRecords. Level numbers from
 * 1000000 up address the coin levels, lower ones the catalogue. SaveLevelInfo and FakeInfos start
 * a save without waiting for it, so tests call FinishSaves before they look at the result.
 */
#include "game/foundation/levels/LevelResources.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/LevelTestSupport.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelInfo.h"
#include "runtime/archives/ArchiveErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::BubbleData;
using game::Level;
using game::LevelResources;
using level_test::Meta;
using level_test::Records;

/// A part asset whose level i holds one cell of kind `first + i` (so each level is recognisable).
std::string PartJson(int first, int count) {
    // PartJson(200, 2) gives two levels whose bubbles are [200] and [201]. FirstCell reads these
    // numbers back to tell which part and position a level was filled from.
    std::string json = R"({"script": "__LevelPartAssets", "levels": [)";
    for (int i = 0; i < count; ++i) {
        json += (i > 0 ? "," : "") + std::string(R"({"bubbles": [)") + std::to_string(first + i) + "]}";
    }
    return json + "]}";
}

// -1 stands for a level whose layout has not been loaded.
int FirstCell(const Level& level) { return level.bubbles.empty() ? -1 : level.bubbles.front().colors; }

template <class Base>
struct LevelResourcesFixture : level_test::LevelFixture<Base> {
    game::GameManager* manager = nullptr;

    void SetUp() override {
        // The base goes first, so whatever paths it sets cannot replace the one given below.
        level_test::LevelFixture<Base>::SetUp();
        // An empty resources folder: only what a test puts there (or overrides) exists.
        engine::Application::SetResourcesPath(this->data.Path() / "no-resources");
        manager = game::GameManager::CreateHub();
    }
    /// Waits for a save started without waiting: a later save joins the running one.
    void FinishSaves(const std::shared_ptr<level_test::RecordArchive>& archive) {
        EXPECT_TRUE(this->Await(archive->Save()));
        this->Settle();
    }
    /// The records as the record load step hands them over.
    std::shared_ptr<level_test::RecordArchive> LoadRecords(std::optional<game::SavesArchive> value) {
        auto archive = this->OpenRecords();
        archive->SetValue(std::move(value));
        LevelResources::Assets().LoadLevelRecord(archive);
        return archive;
    }
};

using LevelResourcesTest = LevelResourcesFixture<archive_test::ArchiveTest>;
using LevelResourcesFaultyTest = LevelResourcesFixture<archive_test::FaultyArchiveTest>;

// The coroutine in LoadLevelAsyncReplacesTheCatalogue needs a behaviour to start it, and this one
// adds nothing of its own.
struct Host : engine::Behaviour {};

} // namespace

TEST_F(LevelResourcesTest, GetLevelDataPicksTheCatalogueOrTheCoinLevels) {
    Catalogue(3);
    LevelResources::Assets()[1].star1 = 11;
    game::CoinLevelManager::Ins().Assets.resize(5);
    game::CoinLevelManager::Ins().Assets[3].star1 = 33;

    EXPECT_EQ(LevelResources::GetLevelData(1).star1, 11);
    // 1000003 - 1000000 = 3, the index into the coin levels.
    EXPECT_EQ(LevelResources::GetLevelData(1000003).star1, 33);
    // Written as try and catch because the message is compared too.
    try {
        LevelResources::GetLevelData(-1);
        ADD_FAILURE() << "no error";
    } catch (const runtime::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "level can't <0");
    }
    // Three levels have the indexes 0 to 2, so 3 is the first one outside. The same holds for 5
    // among the five coin levels.
    EXPECT_THROW(LevelResources::GetLevelData(3), std::out_of_range);
    EXPECT_THROW(LevelResources::GetLevelData(1000005), std::out_of_range);
    EXPECT_EQ(LevelResources::LevelCount(), 3);
}

TEST_F(LevelResourcesTest, CheckBubbleDataLoadsOnePartOnce) {
    Catalogue(300);
    engine::Resources::Override("OriginalLevel/level_2", PartJson(200, 100));
    // A part holds 100 levels, so level 250 lies in part 250 / 100 = 2. Asking for one level fills
    // 200 to 299 together and leaves 199, in part 1, untouched.
    LevelResources::GetLevelData(250).CheckBubbleData(250);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(200)), 200);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(299)), 299);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(199)), -1);

    // If the part were read again, level 299 would now show 999.
    engine::Resources::Override("OriginalLevel/level_2", PartJson(900, 100));
    LevelResources::GetLevelData(299).CheckBubbleData(299);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(299)), 299) << "a loaded layout is not loaded again";

    game::CoinLevelManager::Ins().Assets.resize(150);
    engine::Resources::Override("CoinLevel/level_1", PartJson(1100, 100));
    // Coin level 105 lies in part 1, which brings layouts for 100 to 199. The list ends at 149, so
    // the other 50 are passed over with a warning.
    LevelResources::GetLevelData(1000105).CheckBubbleData(1000105);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(1000100)), 1100);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(1000149)), 1149);
    EXPECT_EQ(FirstCell(LevelResources::GetLevelData(1000099)), -1);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "holds more levels than the catalogue"));
}

TEST_F(LevelResourcesTest, MissingOrDamagedPartsLeaveTheCellsEmpty) {
    Catalogue(200);
    engine::Resources::Override("OriginalLevel/level_1",
                                R"({"script": "__LevelPartAssets", "levels": [{"bubbles": [[1, 2]]}]})");
    // Level 0 needs part 0, which nobody supplied, and level 150 needs part 1, whose cell has two
    // integers instead of five. Neither case throws: the cells stay empty and an error is logged.
    LevelResources::GetLevelData(0).CheckBubbleData(0);
    LevelResources::GetLevelData(150).CheckBubbleData(150);
    EXPECT_TRUE(LevelResources::GetLevelData(0).bubbles.empty());
    EXPECT_TRUE(LevelResources::GetLevelData(150).bubbles.empty());
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "the level part OriginalLevel/level_0 is missing"));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "levels[0].bubbles[0]: a cell array needs five integers"));
}

TEST_F(LevelResourcesTest, LoadLevelAsyncReplacesTheCatalogue) {
    Catalogue(2);
    engine::Resources::Override("OriginalLevels",
                                R"({"script": "__LevelAssets", "version": {"version": 1, "description": "d"},
        "levels": [{"levelMode": 1, "bulletCount": 25, "star1": 1, "star2": 2, "star3": 3, "isDifficultLevel": true,
                    "propsMask": 15, "bubbles": [], "bullets": [3, 0], "newBubble": 999}]})");
    Host* host = engine::SceneObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(LevelResources::Assets().LoadLevelAsync());
    engine.StepFrames(2);
    // Two levels were there before, so a count of 1 shows that the new list replaced the old one
    // and was not added to it.
    ASSERT_EQ(LevelResources::LevelCount(), 1);
    const Level& level = LevelResources::GetLevelData(0);
    EXPECT_EQ(level.LevelMode(), game::LevelMode::DIAMOND_COLLECT);
    EXPECT_EQ(level.BulletCount(), 25);
    EXPECT_TRUE(level.IsDifficultLevel());
    // The JSON leaves this member out, and it reads as false.
    EXPECT_FALSE(level.IsExHardLevel());
    EXPECT_EQ(level.PropsMask(), 15);
    EXPECT_EQ(level.Bullets(), (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(level.NewBubble(), Level::NewBubbleTwoColour);
}

TEST_F(LevelResourcesTest, RecordCountSetsTopmostAndCurrentLevel) {
    struct Case {
        const char* name;
        std::optional<int> records;
        int expected;
    };
    // 12 records cover levels 0 to 11, so level 12 comes next. 600 records would point past the
    // catalogue and are held at its last index, 499.
    const Case cases[] = {{"12 of 500", 12, 12}, {"600 of 500", 600, 499}, {"no value", std::nullopt, 0}};
    Catalogue(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<game::SavesArchive> value;
        if (c.records) {
            value.emplace();
            for (int i = 0; i < *c.records; ++i) {
                value->Add(Meta(3, 10));
            }
        }
        // A value that no case expects, so a load that fails to set the level is noticed, above
        // all where 0 is expected.
        game::GameManager::Role()->CurrentLevel = 77;
        LoadRecords(std::move(value));
        EXPECT_EQ(game::GameManager::Role()->TopestLevel(), c.expected);
        EXPECT_EQ(game::GameManager::Role()->CurrentLevel, c.expected);
        // Unlike the two levels above, this count is not limited by the catalogue: 600 records
        // give 600.
        EXPECT_EQ(game::GameManager::Role()->MaxLevel(), c.records.value_or(0));
        runtime::Archives::ResetForTests();
    }
    EXPECT_TRUE(console.Contains("BackupManager::本地关卡，关卡记录加载完成，数量=0"));
}

TEST_F(LevelResourcesTest, SaveLevelInfoKeepsTheBestAndTakesThisPlaysTimes) {
    Catalogue(10);
    auto archive =
        LoadRecords(Records({Meta(1, 1), Meta(1, 1), Meta(1, 1), Meta(1, 1), Meta(1, 1), Meta(2, 1200, 5, 99)}));
    manager->StartTime = 1'700'000'000'000;
    manager->RunningTime = 42.5f;
    LevelResources::SaveLevelInfo(5, 1, 900);
    FinishSaves(archive);
    // The play earned 1 star and 900 points, less than the stored 2 and 1200, so those stay. The
    // start and running time are taken from this play regardless.
    EXPECT_EQ(LevelResources::SearchLevelInfo(5), Meta(2, 1200, 1'700'000'000'000, 42));
    EXPECT_TRUE(console.Contains("BackupManager::本地关卡进度存档成功，当前进度：5,count=6,tempFileExist=>False"));

    manager->RunningTime = 43.5f;
    LevelResources::SaveLevelInfo(6, 3, 500);
    FinishSaves(archive);
    // 42.5 was stored as 42 and 43.5 becomes 44: halves go to the even neighbour, so neither
    // cutting off nor rounding up gives both results.
    EXPECT_EQ(LevelResources::SearchLevelInfo(6), Meta(3, 500, 1'700'000'000'000, 44)) << "a new level is appended";
    EXPECT_FALSE(LevelResources::SearchLevelInfo(7));

    runtime::Archives::ResetForTests();
    EXPECT_EQ(OpenRecords()->Value()->Count(), 7) << "what was saved is on disk";

    // A negative level is turned away with a log line.
    LevelResources::SaveLevelInfo(-1, 3, 1);
    EXPECT_TRUE(console.Contains("本地关卡，level<0 不存."));
}

TEST_F(LevelResourcesTest, SavingWithoutRecordsIsSkippedWithAWarning) {
    Catalogue(10);
    LevelResources::SaveLevelInfo(0, 3, 100);
    LevelResources::FakeInfos(4);
    Await(LevelResources::Assets().UpdateRecord(1, Meta(1, 1)));
    // One warning for each of the three calls above, none of which throws for lack of an archive.
    EXPECT_EQ(console.Count(engine::LogType::Warning), 3u);
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "the record of level 1 is not saved"));
    EXPECT_FALSE(LevelResources::SearchLevelInfo(0));
}

TEST_F(LevelResourcesFaultyTest, AFailedSaveIsLoggedAndTheRecordStaysInMemory) {
    Catalogue(10);
    auto archive = LoadRecords(Records({Meta(1, 10)}));
    faulty.FailNext(engine::FaultyFileSystem::Op::Write, 100, "levelRecord");
    faulty.FailNext(engine::FaultyFileSystem::Op::Rename, 100, "levelRecord");
    // The await returns normally although the save fails. The record is changed in memory, so play
    // goes on with the new result even when the disk refuses it.
    Await(LevelResources::Assets().UpdateRecord(1, Meta(3, 700)));
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "BackupManager::saving the record of level 1 failed:"));
    EXPECT_FALSE(console.Contains("本地关卡进度存档成功"));
    EXPECT_EQ(LevelResources::SearchLevelInfo(1), Meta(3, 700));
}

TEST_F(LevelResourcesTest, FakeInfosFillsUpToTheTarget) {
    Catalogue(10);
    // A fixed wall clock lets the start time of the made-up records be compared exactly.
    engine.ManualWall()->Set(123456);
    auto archive = LoadRecords(Records({Meta(1, 5)}));
    LevelResources::FakeInfos(4);
    FinishSaves(archive);
    EXPECT_EQ(LevelResources::Assets().RecordCount(), 4);
    // Filling up adds levels 1 to 3 and leaves the real record of level 0 alone.
    EXPECT_EQ(LevelResources::SearchLevelInfo(0), Meta(1, 5));
    EXPECT_EQ(LevelResources::SearchLevelInfo(3), Meta(3, 4000, 123456, 60));
}

TEST_F(LevelResourcesTest, LevelInfoReadsTheLevelAndItsRecord) {
    Level level;
    level.isExHardLevel = true;
    level.newBubble = 1003;
    level.bubbles.assign(30, BubbleData{1, 0, 0, 0, 0});
    const game::LevelInfo played(4, level, Meta(2, 10));
    const game::LevelInfo unplayed(5, level, std::nullopt);
    EXPECT_EQ(played.Star(), 2);
    // A level without a record counts as zero stars.
    EXPECT_EQ(unplayed.Star(), 0);
    EXPECT_EQ(played.LevelIndex(), 4);
    EXPECT_TRUE(played.IsExHard());
    EXPECT_FALSE(played.IsDifficult());
    EXPECT_EQ(played.NewBubble(), 1003);
    EXPECT_EQ(game::LevelModeLabel(played.LevelMode()), "消灭泡泡");
}
