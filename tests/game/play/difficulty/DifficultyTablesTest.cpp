// The bullet-count tables and the ability evaluation: brackets, version bounds, the remembered
// count, the ten-entry window, the rounded average and what two starts keep.
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/foundation/common/ArgumentError.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/startup/GameStartup.h"
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"
#include "game/play/difficulty/DDA1Point0Manager.h"
#include "runtime/archives/Archives.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace game::play::test {
namespace {

// Feeds two managers small made-up tables and checks which bullet count a level and score give,
// and how used-up bullets turn into ability scores and an average. Start hands both managers the
// settings and waits for their loads on the main queue; Restart does so again on the same
// temporary folder to show what was really stored. The managers hold static state and save in the
// background, so Settle has to come before a file is read or a manager is reset. The experiment
// group, the table switch and the stored version are process-wide inputs that SetUp fixes and
// single cases change.
struct DifficultyTablesTest : ::testing::Test {
    engine::Engine engine;
    engine::ScopedTempDataDir data;
    engine::ConsoleCapture console;

    void SetUp() override {
        // Group B, table B and version 110 are the baseline for the expected numbers; a test may
        // change them freely because the next SetUp puts them back.
        ExperimentModule::NewLevelGroup = ExperimentGroup::B;
        ExperimentModule::isNewDDABulletCount = true;
        engine::PlayerPrefs::SetInt(VersionHandler::KeyVersionCode, 110);
    }
    void TearDown() override {
        // Saves still under way need the queue and the temporary folder, so they finish before the
        // prefs are wiped and the fixture's members are destroyed.
        Settle();
        engine.MainQueue().DrainUntilIdle();
        engine::PlayerPrefs::DeleteAll();
        ExperimentModule::NewLevelGroup = ExperimentGroup::Invalidate;
        ExperimentModule::isNewDDABulletCount = true;
    }

    /// Tables where level i of table B gives {100 + i, 200 + i, 300 + i} over the brackets
    /// {10, 20}; table A gives 1 more everywhere; the 1000-and-above table has two entries.
    static GameSettings Tables() {
        // For a known level a count shows its table and bracket: at level 5, 106 is table A's
        // first bracket and 205 is table B's second.
        nlohmann::json a = nlohmann::json::array(), b = nlohmann::json::array(), far = nlohmann::json::array();
        for (int i = 0; i < 1000; ++i) {
            b.push_back({{"bullets", {100 + i, 200 + i, 300 + i}}});
            a.push_back({{"bullets", {101 + i, 201 + i, 301 + i}}});
        }
        // Level 1000 reads the first entry and 1001 the second, so 1002 is already past the end.
        far.push_back({{"bullets", {7, 8, 9}}});
        far.push_back({{"bullets", {17, 18, 19}}});
        GameSettings settings;
        // The bounds differ per level range, so one score can land differently: 40 is in the
        // second bracket for level 499 but in the first for level 500.
        settings.ddaConfig10Settings = {{"abilityScore_200", {10, 20}},  {"abilityScore_500", {30, 40}},
                                        {"abilityScore_1000", {50, 60}}, {"abilityScore_10000", {70, 80}},
                                        {"ddaCongfigListA", a},          {"ddaCongfigListB", b},
                                        {"ddaCongfigList_10000", far}};
        // Two bounds go with three scores: up to 5 bullets give 90, up to 10 give 60, and more
        // give 30. The 550 list stays empty, which the window test needs for level 520.
        settings.abilityEvaluation10Settings = nlohmann::json::parse(
            R"({"score":[90,60,30],"abilityConfig_50":[{"bullets":[5,10]}],"abilityConfig_250":[],
                "abilityConfig_550":[],"abilityConfig_1050":[]})");
        // Starts at 1 because the parsed text already holds the first entry; the list ends up with
        // one entry for each of levels 0 to 49.
        for (int i = 1; i < 50; ++i) {
            settings.abilityEvaluation10Settings["abilityConfig_50"].push_back({{"bullets", {5, 10}}});
        }
        for (int i = 0; i < 50; ++i) {
            settings.abilityEvaluation10Settings["abilityConfig_250"].push_back({{"bullets", {5, 10}}});
            settings.abilityEvaluation10Settings["abilityConfig_1050"].push_back({{"bullets", {5, 10}}});
        }
        return settings;
    }

    // Fatal assertions need a function that returns void. One that fails here ends this helper,
    // not the test that called it.
    void Start() {
        const GameSettings settings = Tables();
        DDA1Point0Manager::SaveSettings(&settings);
        AbilityEvaluation1Point0Manager::SaveSettings(&settings);
        // Both loads are under way before the queue is drained, so one wait serves both, and the
        // local settings stay alive until it ends.
        engine::Task<void> dda = DDA1Point0Manager::LoadDDAConfigAsync();
        engine::Task<void> ability = AbilityEvaluation1Point0Manager::LoadAbilityDataAsync();
        ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return dda.IsDone() && ability.IsDone(); }));
    }
    /// As the process ends and starts again on the same data folder.
    void Restart() {
        // The saves must reach the folder before the static state is dropped, or the new start
        // would load older data. The archives are reset as well before anything is loaded again.
        Settle();
        DDA1Point0Manager::Reset();
        AbilityEvaluation1Point0Manager::Reset();
        runtime::Archives::ResetForTests();
        Start();
    }
    // A test may have saved through either manager, so both counters have to reach zero.
    void Settle() {
        ASSERT_TRUE(engine.MainQueue().DrainUntil([] {
            return DDA1Point0Manager::PendingSaves() == 0 && AbilityEvaluation1Point0Manager::PendingSaves() == 0;
        }));
    }
    // Binary mode keeps the bytes as written, so a test can compare the exact JSON text. A missing
    // file gives an empty string.
    std::string File(const std::string& name) const {
        std::ifstream in(data.Path() / "ObjectFiles" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DifficultyTablesTest, AbilityBulletsPicksTheBracketOfTheScore) {
    Start();
    // Levels count from 0 and the bounds are inclusive. Level 5 with score 10 stays in the first
    // bracket, 100 + 5 = 105; 11 moves to the second, 205; 21 is above both bounds and takes the
    // third count, 305, as a score of 0 does. An expected -1 means the tables give no count.
    struct Case {
        const char* name;
        int level;
        int score;
        int version;
        bool tableB;
        int expected;
    } cases[] = {
        {"no score yet gives the default", 5, 0, 110, true, 305},
        {"below the first bound", 5, 3, 110, true, 105},
        {"equal to a bound is inside it", 5, 10, 110, true, 105},
        {"just above a bound", 5, 11, 110, true, 205},
        {"above every bound gives the default", 5, 21, 110, true, 305},
        {"table A when the switch is off", 5, 3, 110, false, 106},
        {"199 uses the first brackets", 199, 20, 110, true, 399},
        {"200 uses the second brackets", 200, 20, 110, true, 300},
        {"499 the second", 499, 40, 110, true, 699},
        {"500 the third", 500, 40, 110, true, 600},
        {"999 the third", 999, 60, 110, true, 1199},
        {"1000 entry 0 of the far table", 1000, 80, 110, true, 8},
        {"a far entry past the table", 1002, 80, 110, true, -1},
        {"1001 with 108", 1001, 70, 108, true, 17},
        {"up to 108 level 10000 is not", 10000, 80, 108, true, -1},
        {"from 109 level 20027 is not", 20027, 80, 109, true, -1},
        {"1001 with 109", 1001, 70, 109, true, 17},
        {"a negative level", -1, 5, 110, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables were loaded once by Start, yet the version and the switch still take effect
        // here, because they are read when the count is asked for.
        engine::PlayerPrefs::SetInt(VersionHandler::KeyVersionCode, c.version);
        ExperimentModule::isNewDDABulletCount = c.tableB;
        // Asking stores nothing: level 5 is asked several times and still follows the score. A
        // count is fixed by SaveDDAConfig.
        EXPECT_EQ(DDA1Point0Manager::AbilityBullets(c.level, c.score), c.expected);
    }
    // The log numbers levels from 1, so level 5 appears as 6. The three texts belong to three
    // paths: no score, a score above the bounds, and a score found in a bracket.
    EXPECT_TRUE(console.Contains("1.0DDA 当前关卡 : 6 当前能力值 : 0 ，默认使用D组子弹 : 305"));
    EXPECT_TRUE(console.Contains("1.0DDA 当前关卡 : 6 当前能力值 : 21 未找到对应能力值的分档，使用D组子弹 : 305"));
    EXPECT_TRUE(console.Contains("1.0DDA 当前关卡 : 6 无存档，当前能力值 : 3 子弹数 : 105"));
}

TEST_F(DifficultyTablesTest, ALevelOutsideItsTablesOrBeforeTheLoadKeepsItsOwnCount) {
    GameSettings settings;
    // Three bounds meet two counts at level 0: a score of 25 leads to index 2, which the level
    // lacks, while 15 leads to index 1 and the count 5.
    settings.ddaConfig10Settings = nlohmann::json::parse(
        R"({"abilityScore_200":[10,20,30],"ddaCongfigListB":[{"bullets":[4,5]},{"bullets":[]}]})");
    DDA1Point0Manager::SaveSettings(&settings);
    // The table would give 4 for a score of 5, so the -1 comes from the missing record alone.
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(0, 5), -1) << "the record is not loaded yet";
    engine::Task<void> load = DDA1Point0Manager::LoadDDAConfigAsync();
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return load.IsDone(); }));
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(0, 25), -1) << "bracket 2 is past the level's counts";
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(0, 15), 5);
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(1, 0), -1) << "no counts at all";
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(2, 0), -1) << "past the table";
    ExperimentModule::isNewDDABulletCount = false;
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(0, 0), -1) << "table A is missing";
}

TEST_F(DifficultyTablesTest, SaveSettingsRefusesAMissingAssetOrPiece) {
    // A table that cannot be converted gives the same message as an absent one, so the text does
    // not tell the two apart.
    struct Case {
        const char* name;
        bool asset;
        const char* piece;
        const char* message;
    } cases[] = {
        {"no asset", false, "{}", "参数错误！GameSettings 不可为空!"},
        {"no piece", true, "null", "参数错误！DDAConfig10Settings 不可为空!"},
        {"a malformed table", true, R"({"ddaCongfigListB":[{"bullets":["x"]}]})",
         "参数错误！DDAConfig10Settings 不可为空!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings settings;
        settings.ddaConfig10Settings = nlohmann::json::parse(c.piece);
        try {
            DDA1Point0Manager::SaveSettings(c.asset ? &settings : nullptr);
            // Reached when nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(DifficultyTablesTest, TheFirstCountIsRememberedAcrossStarts) {
    Start();
    // A score of 15 is in the second bracket: 200 + 3 = 203.
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(3, 15), 203);
    DDA1Point0Manager::SaveDDAConfig(3, 203);
    DDA1Point0Manager::SaveDDAConfig(0, 300);
    DDA1Point0Manager::SaveDDAConfig(3, 999); // an existing entry never changes
    Settle();
    // Entries keep the order in which they were saved, not the order of levels, and the refused
    // 999 leaves no trace. The comparison also pins the field names and the compact layout.
    EXPECT_EQ(File("dda_info_1.json"), R"({"data":[{"level":3,"bullets":203},{"level":0,"bullets":300}]})");

    Restart();
    // The tables would give 103 for a score of 3, but a stored entry wins over them.
    EXPECT_EQ(DDA1Point0Manager::AbilityBullets(3, 3), 203) << "the score changed, the count stays";
    EXPECT_TRUE(console.Contains("1.0DDA 当前关卡 : 4 有存档，返回存档子弹数 : 203"));
    EXPECT_TRUE(console.Contains("1.0DDA 已经有关卡 4 存档子弹数 : 203"));
    ASSERT_TRUE(DDA1Point0Manager::Record().has_value());
    EXPECT_EQ(DDA1Point0Manager::Record()->data.size(), 2u);
}

TEST_F(DifficultyTablesTest, AMalformedRecordLoadsEmpty) {
    // Nothing has been saved yet, and opening a file stream does not create its folder.
    std::filesystem::create_directories(data.Path() / "ObjectFiles");
    // One file is valid JSON with a wrong type, the other is not JSON at all. Each temporary
    // stream closes at the end of its statement, so the files are complete before Start reads
    // them.
    std::ofstream(data.Path() / "ObjectFiles" / "dda_info_1.json") << R"({"data":[{"level":"three"}]})";
    std::ofstream(data.Path() / "ObjectFiles" / "ability_info_1.json") << "not json";
    Start();
    // An empty record is not the same as none: the load counts as finished, with nothing
    // remembered.
    ASSERT_TRUE(DDA1Point0Manager::Record().has_value());
    EXPECT_TRUE(DDA1Point0Manager::Record()->data.empty());
    ASSERT_TRUE(AbilityEvaluation1Point0Manager::Record().has_value());
    EXPECT_TRUE(AbilityEvaluation1Point0Manager::Record()->data.empty());
}

TEST_F(DifficultyTablesTest, OpenDDAExperimentNeedsGroupBAVersionFrom98AndNoCloudRestore) {
    struct Case {
        const char* name;
        ExperimentGroup group;
        int version; // 0: never stored
        int restored;
        bool open;
    } cases[] = {
        {"98 in group B", ExperimentGroup::B, 98, 0, true},
        {"97", ExperimentGroup::B, 97, 0, false},
        {"never stored", ExperimentGroup::B, 0, 0, false},
        {"group A", ExperimentGroup::A, 110, 0, false},
        {"restored from the cloud", ExperimentGroup::B, 110, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExperimentModule::NewLevelGroup = c.group;
        // Wiping the prefs makes version 0 stand for an absent key, and keeps the previous case's
        // values out of this one.
        engine::PlayerPrefs::DeleteAll();
        if (c.version != 0) {
            engine::PlayerPrefs::SetInt(VersionHandler::KeyVersionCode, c.version);
        }
        engine::PlayerPrefs::SetInt("cloud_backupRestoreData", c.restored);
        EXPECT_EQ(DDA1Point0Manager::OpenDDAExperiment(), c.open);
    }
}

// The fixture is not needed, as the check takes nothing but the level. Both edges of each range
// are tried: 200 and 249 are in, 199 and 250 are out.
TEST(AbilityEvaluation, EvaluationLevelsAreFourRangesOfFifty) {
    for (int level : {0, 49, 200, 249, 500, 549, 1000, 1049}) {
        EXPECT_TRUE(AbilityEvaluation1Point0Manager::IsAbilityEvaluationLevel(level)) << level;
    }
    for (int level : {-1, 50, 199, 250, 499, 550, 999, 1050}) {
        EXPECT_FALSE(AbilityEvaluation1Point0Manager::IsAbilityEvaluationLevel(level)) << level;
    }
}

TEST_F(DifficultyTablesTest, TheWindowKeepsTheTenNewestLevelsAndReplaysReplaceInPlace) {
    Start();
    for (int level = 0; level < 10; ++level) {
        // The ten scores average (5 × 90 + 5 × 30) / 10 = 60.
        AbilityEvaluation1Point0Manager::SaveData(level, level < 5 ? 5 : 11); // 90 five times, 30 five times
    }
    EXPECT_EQ(AbilityEvaluation1Point0Manager::CalculateAverage(), 60);
    AbilityEvaluation1Point0Manager::SaveData(4, 10); // a replay: 60 in place
    // The reference follows the window through the later SaveData calls. After the restart the
    // record is asked for again, because the manager was reset.
    const auto& data = AbilityEvaluation1Point0Manager::Record()->data;
    ASSERT_EQ(data.size(), 10u);
    EXPECT_EQ(data[4].level, 4);
    EXPECT_EQ(data[4].score, 60);
    // The oldest entry leaves at the front and the new one joins at the back. One bullet scores
    // 90, the value expected again after the restart.
    AbilityEvaluation1Point0Manager::SaveData(20, 1); // the eleventh level pushes out level 0
    ASSERT_EQ(data.size(), 10u);
    EXPECT_EQ(data.front().level, 1);
    EXPECT_EQ(data.back().level, 20);
    EXPECT_TRUE(console.Contains("1.0能力评估 : 消耗子弹数 ： 10 , 对应的能力值 60"));

    // If one of these three calls were recorded, its level would become the back entry, so an
    // unchanged back shows that all were refused.
    AbilityEvaluation1Point0Manager::SaveData(21, 0);  // nothing used: not evaluated
    AbilityEvaluation1Point0Manager::SaveData(60, 3);  // not an evaluation level
    AbilityEvaluation1Point0Manager::SaveData(520, 3); // its table has no entry
    EXPECT_EQ(data.back().level, 20);

    ExperimentModule::NewLevelGroup = ExperimentGroup::A;
    AbilityEvaluation1Point0Manager::SaveData(22, 3);
    EXPECT_EQ(data.back().level, 20) << "outside group B nothing is recorded";
    // The window now averages (3 × 90 + 60 + 5 × 30 + 90) / 10 = 57.
    EXPECT_GT(AbilityEvaluation1Point0Manager::CalculateAverage(), 0) << "but the average still answers";

    Settle();
    // The group is still A at this point, so the stored window is loaded outside group B too.
    Restart();
    ASSERT_TRUE(AbilityEvaluation1Point0Manager::Record().has_value());
    EXPECT_EQ(AbilityEvaluation1Point0Manager::Record()->data.size(), 10u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(AbilityEvaluation1Point0Manager::Record()->data.back(), (LevelAbilityInfo::Info{20, 90}));
}

/// The values the "userSkill" property was given, in order.
struct SkillRecorder final : IGameAnalytics {
    // Not owned: the recorder writes into the test's vector, which has to be alive whenever a
    // score is reported.
    std::vector<int>* set;
    explicit SkillRecorder(std::vector<int>* s) : set(s) {}
    void AbilityScoreProperty(int score) override { set->push_back(score); }
};

TEST_F(DifficultyTablesTest, EveryAverageSetsTheUserSkillProperty) {
    std::vector<int> skill;
    // Installed before Start, so a report made while loading would show up in the vector as well.
    Analytics::Install(std::make_unique<SkillRecorder>(&skill));
    Start();
    EXPECT_EQ(AbilityEvaluation1Point0Manager::CalculateAverage(), 0);
    EXPECT_TRUE(skill.empty()) << "an empty window reports nothing";
    AbilityEvaluation1Point0Manager::SaveData(0, 5);  // 90
    AbilityEvaluation1Point0Manager::SaveData(1, 11); // 30
    EXPECT_EQ(AbilityEvaluation1Point0Manager::CalculateAverage(), 60);
    // The first save averages 90 alone, the second (90 + 30) / 2 = 60, and the direct call repeats
    // 60. SaveData therefore works out and reports the average itself.
    EXPECT_EQ(skill, (std::vector<int>{90, 60, 60})) << "each evaluation and each asking refreshes it";
}

TEST_F(DifficultyTablesTest, TheAverageRoundsHalvesToEven) {
    // A half goes to the even neighbour: 1.5 and 2.5 both give 2, 3.5 gives 4 and -2.5 gives -2.
    // The last case, 4 / 3, is not a half and simply gives 1.
    struct Case {
        std::vector<int> scores;
        int average;
    } cases[] = {{{}, 0}, {{1, 2}, 2}, {{2, 3}, 2}, {{3, 4}, 4}, {{-2, -3}, -2}, {{-3, -4}, -4}, {{1, 1, 2}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.scores));
        std::filesystem::create_directories(data.Path() / "ObjectFiles");
        LevelAbilityInfo info;
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            // The scores go straight into the file because SaveData could only produce the 90, 60
            // and 30 of the settings.
            info.data.push_back({static_cast<int>(i), c.scores[i]});
        }
        std::ofstream(data.Path() / "ObjectFiles" / "ability_info_1.json") << nlohmann::json(info).dump();
        Restart();
        // The capture gathers text across cases, so an average line from an earlier case must not
        // count for this one.
        console.Clear();
        EXPECT_EQ(AbilityEvaluation1Point0Manager::CalculateAverage(), c.average);
        EXPECT_EQ(console.Contains("1.0能力评估 : 能力平均值"), !c.scores.empty()) << "no line with no entries";
    }
}

} // namespace
} // namespace game::play::test
