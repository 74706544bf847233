// The dynamic difficulty, switched on by the tests: streak arithmetic, its tuning and stored
// files, what two starts keep, the failure census and the best bullet colour.
#include "game/play/difficulty/DynamicDifficultyManager.h"

#include "../shooter/AimFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/formats/Nrbf.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/RemoteConfigSdk.h"
#include "game/play/PlayServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace game::test {
namespace {

using play::DynamicData;
using play::DynamicDifficultyConfig;
using play::DynamicDifficultyManager;

// Checks how wins and failures move a clamped score, how a level's failure count is stored and
// later used to reshape that level, and how a bullet colour is chosen from the field. The fixture
// serves this tuning as the resource, and its Initialize awaits the manager's start-up before
// switching it on. Restart saves the prefs, resets the manager and loads again, so what survives
// came from the prefs or the record file. Saves run in the background, so TearDown waits for them
// before it clears the shared state.
constexpr const char* Tuning = R"({"dda_start":1,"win_base":3,"win_score_inc_delta":2,"fail_base":-4,
    "fail_score_dec_delta":1,"min_score":-6,"max_score":6,"bullet_adj_open":true,
    "bullet_adj_base_weight":[1.0,0.5],"bullet_adj_hard_weight":[0.2],"bullet_adj_next_bullet":0.5,
    "map_adj_open":true,"map_adj_extra_reset":0,"map_adj_extra_inc":1,"map_adj_conn_max":5,"score_reset_times":2})";

struct DynamicDifficultyTest : AimScene {
    engine::ScopedTempDataDir data;
    engine::ConsoleCapture console;

    void SetUp() override {
        AimScene::SetUp();
        // Cleared so that no remote values carry over from an earlier test and compete with the
        // tuning set below.
        engine::RemoteConfigSdk::Reset();
        engine::Resources::Override("dda_config", Tuning);
    }
    void TearDown() override {
        // The saves OnNewLevel starts end before the test does.
        engine.MainQueue().DrainUntil([] { return engine::ThreadPool::Shared().Idle(); });
        // Work that ended in the pool may have posted more to the queue, so the queue is emptied
        // after the pool is idle and before the state it uses is cleared.
        engine.MainQueue().DrainUntilIdle();
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::DeleteAll();
        // The tutorial test's callback captures a local by reference, so it must not stay
        // installed once that test is over.
        play::PlayServices::Get().LevelGuideAttachFlags = nullptr;
        DynamicDifficultyManager::Reset();
        AimScene::TearDown();
    }

    DynamicDifficultyManager& Manager() { return DynamicDifficultyManager::Instance(); }
    /// Initialize, awaited as a start-up would.
    void Initialize() {
        // The callback captures this local by reference, so the task has to finish inside the
        // function, which the wait below ensures.
        bool called = false;
        engine::Task<void> init = Manager().Initialize([&] { called = true; });
        ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return init.IsDone(); }));
        EXPECT_TRUE(called);
        // The tests switch the component on themselves; while this is false, OnFailed changes
        // nothing.
        Manager().IsActive = true;
    }
    /// As the process ends and starts again on the same data folder.
    void Restart() {
        // The prefs are saved before the reset and reloaded after it, so a value held only in
        // memory is lost, as at a real process end.
        engine.MainQueue().DrainUntilIdle();
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        DynamicDifficultyManager::Reset();
        engine::PlayerPrefs::Reload();
        Initialize();
    }
    std::filesystem::path LevelFile() const { return data.Path() / "_dda_level.save"; }
    // A file that cannot be opened gives an empty vector, which Decode rejects just like damaged
    // bytes.
    std::vector<std::uint8_t> Read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so a load
    // that follows sees all the bytes.
    void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(DynamicDifficultyTest, TheStreakGrowsWithWinsAndTurnsOnAFailure) {
    Initialize();
    // The increment changes first and its new value is then added to the score. After 4, a failure
    // jumps to -4 and the score goes from 6 to 2; the next takes 1 off, giving -5 and -3; the
    // third gives -6, and -3 - 6 = -9 is held at -6. The win that follows restarts at 3, so -6 + 3
    // = -3.
    struct Step {
        bool win;
        int increment;
        int score;
    } steps[] = {
        {true, 2, 2},    // from 0 the delta is added: 0 is not negative
        {true, 4, 6},    // and again, clamped at max_score 6
        {false, -4, 2},  // a failure after a positive increment: fail_base
        {false, -5, -3}, // then the delta comes off
        {false, -6, -6}, // clamped at min_score
        {true, 3, -3},   // a win after a negative increment: win_base
    };
    for (const Step& s : steps) {
        Manager().CalculateScoreInc(s.win);
        EXPECT_EQ(Manager().WinOrLose(), s.increment);
        EXPECT_EQ(Manager().AbilityScore(), s.score);
    }
    // The score and the increment are already in the prefs, without a separate save call.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AbilityScore"), -3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ScoreInc"), 3);
}

TEST_F(DynamicDifficultyTest, TuningIsCheckedBeforeUse) {
    // The score range must have a minimum below 0 and a maximum of at least 0. Other keys may be
    // absent, as the case with only -5 and 0 shows. Missing weights are refused only while the
    // bullet adjustment is on, but a weight of the wrong type is refused even without that switch.
    // 5000000000 does not fit a 32-bit integer.
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    } cases[] = {
        {"the shipped shape", Tuning, true},
        {"min_score 0 would divide by zero", R"({"min_score":0,"max_score":5})", false},
        {"max_score below 0", R"({"min_score":-5,"max_score":-1})", false},
        {"max_score 0 is allowed", R"({"min_score":-5,"max_score":0})", true},
        {"a weight that is not a number", R"({"min_score":-5,"max_score":5,"bullet_adj_base_weight":["a"]})", false},
        {"empty weights while on", R"({"min_score":-5,"max_score":5,"bullet_adj_open":true})", false},
        {"a negative group cap", R"({"min_score":-5,"max_score":5,"map_adj_conn_max":-1})", false},
        {"an integer out of range", R"({"min_score":-5,"max_score":5000000000})", false},
        {"not an object", "[1,2]", false},
        {"not JSON", "{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DynamicDifficultyConfig::Parse(c.text).has_value(), c.ok);
    }
}

TEST_F(DynamicDifficultyTest, TheLevelRecordRoundTripsWithItsCapacity) {
    DynamicData record = DynamicData::Generate(3);
    record.levels[1].failed_conn = 7;
    record.Supply(2); // capacity 6, count 5
    // Five entries would fit in five slots, but the capacity is 6. It cannot be worked out from
    // the count, so it has to survive the round trip on its own.
    ASSERT_EQ(record.capacity, 6);
    const std::vector<std::uint8_t> bytes = record.Encode();
    ASSERT_FALSE(bytes.empty());
    std::string why;
    auto back = DynamicData::Decode(bytes, &why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(back->levels, record.levels);
    EXPECT_EQ(back->capacity, 6);
    EXPECT_EQ(back->version, record.version);
    EXPECT_EQ(back->Encode(), bytes) << "a rewrite gives the same bytes";

    // Text has its own round trip, and each decoder refuses the other's bytes, so neither kind can
    // pass for the other.
    EXPECT_EQ(DynamicData::DecodeText(DynamicData::EncodeText("{\"a\":1}")), std::optional<std::string>("{\"a\":1}"));
    EXPECT_FALSE(DynamicData::Decode(DynamicData::EncodeText("{}")).has_value()) << "a string is not the record";
    EXPECT_FALSE(DynamicData::DecodeText(bytes).has_value()) << "the record is not a string";
}

TEST_F(DynamicDifficultyTest, AForeignOrDamagedRecordIsRejected) {
    const std::vector<std::uint8_t> good = DynamicData::Generate(4).Encode();
    // The beginning is intact and only the last three bytes are gone, so a decoder that looked at
    // the start alone would accept it.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<std::uint8_t> renamed = good;
    // The level class's name, changed in place to another class of the same length.
    const std::string name = "DynamicDifficultyLevel";
    // One letter of the first match is changed, so all lengths still fit and only the name is
    // wrong. The check that follows keeps the write from going past the end when the name is not
    // found.
    auto at = std::search(renamed.begin(), renamed.end(), name.begin(), name.end());
    ASSERT_NE(at, renamed.end());
    *at = 'X';
    // This one is well formed and even has a levels member, but its root class differs, so being
    // readable is not enough.
    engine::NrbfValue other = engine::NrbfValue::Object("Other.Thing", "Assembly-CSharp");
    other.AsObject()->Add("levels", engine::NrbfValue::Of<std::int32_t>(1));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"garbage", {0x00, 0x01, 0xFF, 0x10, 0x42}},
        {"empty", {}},
        {"truncated", truncated},
        {"another class", renamed},
        {"another root", engine::NrbfWriter().Write(other).value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DynamicData::Decode(c.bytes).has_value());
    }
}

TEST_F(DynamicDifficultyTest, TwoStartsKeepTheScoreAndTheRecord) {
    Initialize();
    ASSERT_TRUE(Manager().config.has_value());
    // With nothing stored, the top level starts at 20.
    EXPECT_EQ(Manager().TopLevel(), 20);
    DynamicDifficultyManager::GenerateLevelData(3);
    Manager().ddaLevels->levels[2].failed_conn = 4;
    Manager().CalculateScoreInc(true);
    Manager().SetTopLevel(7);
    Manager().SetAbilityExtra(2);
    // The level record goes to its own file asynchronously, so it is awaited here; the score and
    // the other numbers travel through the prefs that Restart saves.
    engine::Task<void> save = DynamicDifficultyManager::SaveLevelData();
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return save.IsDone(); }));

    Restart();
    // One win from 0 adds the delta: increment 2, score 2. The increment is written to the prefs
    // too, yet the new start does not take it up again.
    EXPECT_EQ(Manager().AbilityScore(), 2);
    EXPECT_EQ(Manager().TopLevel(), 7);
    EXPECT_EQ(Manager().AbilityExtra(), 2);
    EXPECT_EQ(Manager().WinOrLose(), 0) << "the streak starts again each run";
    ASSERT_TRUE(Manager().ddaLevels.has_value());
    ASSERT_EQ(Manager().ddaLevels->Count(), 3) << "a record longer than the catalogue is used as it is";
    EXPECT_EQ(Manager().ddaLevels->levels[2].failed_conn, 4);
}

TEST_F(DynamicDifficultyTest, DamagedStoredStateIsReplacedNotTrusted) {
    Write(LevelFile(), {1, 2, 3});
    // Each stored value is checked by itself and falls back to its own default: 99 becomes 0, the
    // top level -3 becomes 20 and the extra -1 becomes 0.
    engine::PlayerPrefs::SetInt("AbilityScore", 99); // outside [-6, 6]
    engine::PlayerPrefs::SetInt("DynamicTopLevel", -3);
    engine::PlayerPrefs::SetInt("AbilityExtra", -1);
    Write(data.Path() / "dda_config.save", {9, 9, 9});
    Initialize();
    EXPECT_TRUE(Manager().config.has_value()) << "the shipped tuning serves";
    EXPECT_EQ(Manager().AbilityScore(), 0);
    EXPECT_EQ(Manager().TopLevel(), 20);
    EXPECT_EQ(Manager().AbilityExtra(), 0);
    EXPECT_TRUE(console.Contains("[v1.2.1Dynamic]load dynamic level data failed at"));
    ASSERT_TRUE(Manager().ddaLevels.has_value());
    // Reading the file back shows that the replacement reached the disk and not just memory.
    EXPECT_TRUE(DynamicData::Decode(Read(LevelFile())).has_value()) << "a fresh record was written over it";
}

TEST_F(DynamicDifficultyTest, WithoutAnyTuningTheComponentStaysInactive) {
    engine::Resources::Override("dda_config", "");
    bool called = false;
    // The manager is called directly because the fixture's helper would also switch the component
    // on. The callback still runs when loading fails, so a start-up that waits for it can go on.
    engine::Task<void> init = Manager().Initialize([&] { called = true; });
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return init.IsDone(); }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(Manager().Active);
    EXPECT_TRUE(console.Contains("[v1.2.1Dynamic]Dda_config loaded failed!"));
}

TEST_F(DynamicDifficultyTest, AFailureAddsTheBoardsCensusUpToTheCap) {
    Initialize();
    // The failure below is added to the entry of level 0, so the record has to exist first.
    DynamicDifficultyManager::GenerateLevelData(2);
    // A red group of three and four separate singles: 1 + 2 × 4 = 9 groups.
    SetUpField({{0, 0},
                {0, 1},
                {0, 2},
                {0, 4, BubbleColor::BLUE},
                {0, 6, BubbleColor::YELLOW},
                {0, 8, BubbleColor::BLUE},
                {0, 10, BubbleColor::GREEN}});
    // The empty columns keep the singles from touching, and the two blue ones stay apart. The
    // census of 9 is held at map_adj_conn_max, so 5 is remembered.
    Manager().OnFailed(0);
    EXPECT_EQ(Manager().lastConnections.Cn(), 9);
    EXPECT_EQ(Manager().ddaLevels->levels[0].failed_conn, 5);
    EXPECT_EQ(Manager().TopLevel(), 1);
    // From 0 a failure only takes the delta off, 0 - 1 = -1; fail_base applies after a positive
    // increment.
    EXPECT_EQ(Manager().WinOrLose(), -1);

    Manager().IsActive = false;
    Manager().OnFailed(0);
    EXPECT_EQ(Manager().ddaLevels->levels[0].failed_conn, 5) << "switched off nothing changes";
}

TEST_F(DynamicDifficultyTest, ATutorialLevelIsPlayedAsAuthored) {
    Initialize();
    Level level;
    level.bulletCount = 20;
    level.bubbles.resize(22);
    level.bubbles[3].colors = 1;
    level.bubbles[5].colors = 2;
    bool asked = false;
    // Sets the flag and returns true in one step. The true answer is what makes the manager treat
    // the level as a tutorial.
    play::PlayServices::Get().LevelGuideAttachFlags = [&](const Level&) { return asked = true; };
    // Moved away from the starting value 20, so that the last check can tell an untouched value
    // from a default.
    Manager().SetTopLevel(0);
    const Level result = Manager().OnNewLevel(4, level);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Manager().guideLevel);
    EXPECT_EQ(result, level);
    EXPECT_EQ(Manager().TopLevel(), 0) << "TopLevel stays on a tutorial level";
}

TEST_F(DynamicDifficultyTest, ANewLevelLosesTheGroupsItsFailuresRemembered) {
    Initialize();
    // Five entries, so that index 4, the level played below, exists.
    DynamicDifficultyManager::GenerateLevelData(5);
    // A remembered count of 1 is met by a single merge.
    Manager().ddaLevels->levels[4].failed_conn = 1;
    // The yellow single between two red pairs and a blue pair merges into the blue pair.
    Level level;
    level.bulletCount = 20;
    // Seats are stored row by row and the first row has eleven, so indices 3 to 7 lie in it, while
    // 16 and 17 are in the second row below the yellow seat.
    level.bubbles.resize(33);
    for (int column : {3, 4, 6, 7}) {
        level.bubbles[static_cast<std::size_t>(column)].colors = 1;
    }
    level.bubbles[5].colors = 2;
    level.bubbles[16].colors = 3;
    level.bubbles[17].colors = 3;
    const Level result = Manager().OnNewLevel(4, level);
    // Recolouring the yellow seat takes the board from four groups to three: two red pairs and one
    // blue group of three.
    EXPECT_EQ(result.bubbles[5].colors, 3);
    EXPECT_EQ(level.bubbles[5].colors, 2) << "the catalogue's level is not changed";
    EXPECT_EQ(Manager().TopLevel(), 1);
}

TEST_F(DynamicDifficultyTest, TheBestColourComesFromTheReachableSeats) {
    Initialize();
    EXPECT_EQ(Manager().GetValidColor(), -1) << "no field kept yet";
    // Row 0 red, row 1 blue: a shot's seats in row 2 touch only the blue row.
    std::vector<Cell> cells;
    // Both rows are filled completely, eleven seats and then ten, so there is no gap through which
    // a shot could reach the red row.
    for (int column = 0; column < 11; ++column) {
        cells.push_back({0, column, BubbleColor::RED});
    }
    for (int column = 0; column < 10; ++column) {
        cells.push_back({1, column, BubbleColor::BLUE});
    }
    SetUpField(cells);
    // Hands the manager the field and the shooter; GetValidColor works from what is kept here.
    Manager().RefreshData(table, shooter);
    // Blue has the number 3, the same as in a level's colors.
    EXPECT_EQ(Manager().GetValidColor(), 3);

    // The kept field is compared with the current table. With no current table it counts as out of
    // date, although nothing in the manager was reset.
    FieldContext::SetCurrentTable(nullptr);
    EXPECT_EQ(Manager().GetValidColor(), -1) << "the kept field is not the current play's";
}

} // namespace
} // namespace game::test
