/*
 * Checks how GameData keeps the figures of one play and turns them into stars, a completion rate
 * and a win or a loss, and then which levels carry a box. GameDataTest creates the hub and counts
 * the counter events; its StartLevel takes a level through reset, copy, counting and the START and
 * STARTED states, because a result is decided only while the game is STARTED. BoxLevelTest works
 * on a catalogue of its own and a configurable level order instead. Many tests run a table of
 * cases against the same data object, so each case first puts back the state it relies on.
 */
#include "game/foundation/hub/GameData.h"

#include "../HubFixture.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelAssets.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace game {
namespace {

using testing::HubTest;

// Members are initialised in the order they are declared, and that order matters here. The hub has
// to exist before GameData is fetched from it, and counterPosts has to exist before the callback
// that increments it. Destruction runs the other way round, so the connection goes before the
// counter it writes to.
struct GameDataTest : HubTest {
    GameManager& manager = CreateHub();
    GameData& data = GameManager::GameData();
    int counterPosts = 0;
    ScopedEventConnection counter =
        EventBus::Instance().Register<>(Events::ID_COUNTER_CHANGED, EventCallback<>::From([this] { ++counterPosts; }));

    /// A level of `bullets` bullets in `mode`, started and running, with `bubbles` and `treasures` built.
    void StartLevel(LevelMode mode, int bullets, int bubbles, int treasures) {
        // The reset comes first because it clears the treasure count and the used bullets. The -1
        // passed to CopyLevelData means no ability bullets, so the level's own bullet count is
        // taken.
        data.ResetStateData();
        Level level;
        level.levelMode = mode;
        level.bulletCount = bullets;
        data.CopyLevelData(level, -1, false);
        data.SetBubblesCount(bubbles);
        data.SetTreasureCount(treasures);
        // Has to follow the two setters: the counts present at this point become the totals that
        // CompleteRate measures against. With 40 bubbles recorded and 10 left later, the rate is
        // 30/40.
        data.RecordCounter();
        manager.SetGameState(GameState::START);
        manager.SetGameState(GameState::STARTED);
    }
};

// Gives every kind of state a value other than its reset value, resets once, and then separates
// what belongs to the play (cleared) from what belongs to the level (kept). The static guide and
// session flags are cleared by the same call.
TEST_F(GameDataTest, ResetStateDataClearsThePlayAndKeepsTheLevel) {
    int hideTips = 0;
    ScopedEventConnection tips =
        EventBus::Instance().Register<>(Events::HIDE_TIPS, EventCallback<>::From([&] { ++hideTips; }));
    int actionResets = 0;
    FoundationServices::Get().ResetUserActions = [&] { ++actionResets; };
    Level level{LevelMode::DIAMOND_COLLECT, 30, 100, 200, 300, true, true, 5, {}, {}};
    // The copy has to precede SetTreasureCount: it sets the mode to DIAMOND_COLLECT, and only in
    // that mode does a changed treasure count post the counter event expected below.
    data.CopyLevelData(level, -1, true);
    data.SetTreasureCount(4);
    data.UsedBullet = 3;
    data.CostProps = 2;
    data.Retry = true;
    data.GemCount = 2;
    data.Scores = 150;
    data.Stars = 1;
    data.PlayOnCount = 1;
    data.BossVolume = 9;
    SkillGuide::SkillGuideType = 2;
    Session::isIgnoreOneLine = true;
    GuideComponent::firstGuideRocketCollected = true;
    GuideComponent::boomGuideMessageTip = true;
    GuideComponent::rocketGuideMessageTip = true;

    data.ResetStateData();

    EXPECT_EQ(data.TreasureCount(), 0);
    EXPECT_EQ(data.UsedBullet, 0);
    EXPECT_EQ(data.CostProps, 0);
    EXPECT_FALSE(data.Retry);
    EXPECT_EQ(data.GemCount, 0);
    EXPECT_EQ(data.Scores, 0);
    EXPECT_EQ(data.Stars, 0);
    EXPECT_EQ(data.PlayOnCount, 0);
    EXPECT_EQ(data.GetEmitBubbles(), 0);
    // The level's copy stays.
    EXPECT_TRUE(data.Difficult);
    EXPECT_TRUE(data.ExHard);
    EXPECT_EQ(data.Star3, 300);
    EXPECT_EQ(data.BulletCount, 30);
    EXPECT_EQ(data.LevelMode, LevelMode::DIAMOND_COLLECT);
    EXPECT_EQ(data.Props, 5);
    // BossVolume survives this reset although it was written after the copy; only the full Reset
    // sets it back to 0.
    EXPECT_EQ(data.BossVolume, 9);
    // The direct writes post nothing; the reset itself posts HIDE_TIPS.
    EXPECT_EQ(counterPosts, 1); // the SetTreasureCount above
    EXPECT_EQ(hideTips, 1);
    EXPECT_EQ(actionResets, 1);
    EXPECT_EQ(SkillGuide::SkillGuideType, 0);
    EXPECT_FALSE(Session::isIgnoreOneLine);
    EXPECT_FALSE(GuideComponent::firstGuideRocketCollected);
    EXPECT_FALSE(GuideComponent::boomGuideMessageTip);
    EXPECT_FALSE(GuideComponent::rocketGuideMessageTip);
}

// The flag is false after a reset on level 3 and true on the levels around it, so the guide counts
// as already done everywhere but there. The reset reads the level from the role, which is why
// CurrentLevel is set first.
TEST_F(GameDataTest, TheBombGuideWaitsOnlyInLevelThree) {
    for (int level : {0, 2, 3, 4, 1000000}) {
        SCOPED_TRACE(level);
        GameManager::Role()->CurrentLevel = level;
        data.ResetStateData();
        EXPECT_EQ(GuideComponent::firstGuideBombCollected, level != 3);
    }
}

TEST_F(GameDataTest, SessionIdAdvancesAndWraps) {
    struct Case {
        int before;
        int after;
    };
    // Increasing INT_MAX would overflow a signed int, which is undefined in C++, so the id has to
    // go back to 0 instead. Negative ids restart at 0 as well: INT_MIN gives 0, not INT_MIN + 1.
    const Case cases[] = {{0, 1}, {41, 42}, {INT_MAX, 0}, {-1, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        data.SessionId = c.before;
        data.ResetStateData();
        EXPECT_EQ(data.SessionId, c.after);
        // The first call has already moved the id on, so it is put back before the second way of
        // advancing it is checked against the same result.
        data.SessionId = c.before;
        data.GenerateSessionId();
        EXPECT_EQ(data.SessionId, c.after);
    }
}

// Reset goes further than ResetStateData: the copied level goes too, and the mode returns to
// BUBBLE_EMIT. Tests that need another mode therefore set it after calling Reset.
TEST_F(GameDataTest, ResetForgetsTheLevel) {
    data.CopyLevelData(Level{LevelMode::BEAT_BOSS, 30, 100, 200, 300, true, true, 5, {}, {}}, 12, true);
    data.BossVolume = 4;
    data.Reset();
    EXPECT_FALSE(data.Difficult);
    EXPECT_FALSE(data.ExHard);
    EXPECT_EQ(data.Props, 0);
    EXPECT_EQ(data.BulletCount, 0);
    EXPECT_EQ(data.LevelMode, LevelMode::BUBBLE_EMIT);
    EXPECT_EQ(data.Star1 + data.Star2 + data.Star3, 0);
    EXPECT_EQ(data.BossVolume, 0);
}

TEST_F(GameDataTest, CopyLevelDataTakesTheAbilityBulletsWhenGiven) {
    struct Case {
        int abilityBullets;
        int expected;
    };
    // Only a positive number of ability bullets replaces the level's own 25. Both -1 and 0 fall
    // back to it, so a play can't begin with zero bullets through this argument.
    const Case cases[] = {{-1, 25}, {0, 25}, {18, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abilityBullets);
        data.CopyLevelData(Level{LevelMode::DIAMOND_COLLECT, 25, 1, 2, 3, false, true, 9, {}, {}}, c.abilityBullets,
                           true);
        EXPECT_EQ(data.BulletCount, c.expected);
        data.BulletCount = 0;
        EXPECT_FLOAT_EQ(data.GetBulletPercent(), 1.0f); // all of the copied maximum used
        // The Level above sets just one of its two hardness flags, yet Difficult and ExHard both
        // come out true: an extra hard level counts as difficult too.
        EXPECT_TRUE(data.Difficult);
        EXPECT_TRUE(data.ExHard);
        EXPECT_EQ(data.LevelMode, LevelMode::DIAMOND_COLLECT);
        EXPECT_EQ(data.Star2, 2);
        EXPECT_EQ(data.Props, 9);
    }
}

// A counter event needs two things: the value must really change, and it must be the one the mode
// is played for. Bubbles count in BUBBLE_EMIT, treasures in DIAMOND_COLLECT and neither in
// BEAT_BOSS. The new value is stored either way.
TEST_F(GameDataTest, CountersPostOnlyChangesOfTheModesGoal) {
    struct Case {
        LevelMode mode;
        bool bubbles; ///< else treasures
        int value;
        int posts;
    };
    const Case cases[] = {
        {LevelMode::BUBBLE_EMIT, true, 5, 1},      {LevelMode::BUBBLE_EMIT, true, 0, 0},
        {LevelMode::BUBBLE_EMIT, false, 5, 0},     {LevelMode::DIAMOND_COLLECT, false, 5, 1},
        {LevelMode::DIAMOND_COLLECT, false, 0, 0}, {LevelMode::DIAMOND_COLLECT, true, 5, 0},
        {LevelMode::BEAT_BOSS, true, 5, 0},        {LevelMode::BEAT_BOSS, false, 5, 0},
    };
    for (const auto& c : cases) {
        // Packs the case into one number: mode number 2 with bubbles and value 5 traces as 215.
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + (c.bubbles ? 10 : 0) + c.value);
        // Reset puts both counts at 0, which makes the value 0 in the table a non-change, and also
        // sets the mode, so the mode has to be assigned afterwards. The post counter is cleared
        // last so that only the setter below is counted.
        data.Reset();
        data.LevelMode = c.mode;
        counterPosts = 0;
        if (c.bubbles) {
            data.SetBubblesCount(c.value);
            EXPECT_EQ(data.BubblesCount(), c.value);
        } else {
            data.SetTreasureCount(c.value);
            EXPECT_EQ(data.TreasureCount(), c.value);
        }
        EXPECT_EQ(counterPosts, c.posts);
    }
}

TEST_F(GameDataTest, StarsAndTheStarBar) {
    struct Case {
        int score;
        int stars;
        float bar;
    };
    // The bar is linear between the star scores, but its segments differ in width: 0 to 0.2, then
    // 0.393 more up to 0.593, then a slope of 0.356. A score of 150 gives 0.2 + 0.5 * 0.393 =
    // 0.3965, and 299 gives 0.593 + 0.99 * 0.356 = 0.94544. At the third star the bar jumps to 1,
    // and higher scores stay there.
    const Case cases[] = {
        {0, 0, 0.0f},     {50, 0, 0.1f},      {100, 1, 0.2f}, {150, 1, 0.3965f}, {199, 1, 0.58907f},
        {200, 2, 0.593f}, {299, 2, 0.94544f}, {300, 3, 1.0f}, {5000, 3, 1.0f},
    };
    data.Star1 = 100;
    data.Star2 = 200;
    data.Star3 = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        data.Scores = c.score;
        // CalculateStars returns the bar and stores the star count in Stars as a side effect, so
        // it has to run before Stars is read. AdvanceCalculateStars returns the count itself.
        EXPECT_NEAR(data.CalculateStars(), c.bar, 1e-5f);
        EXPECT_EQ(data.Stars, c.stars);
        EXPECT_EQ(data.AdvanceCalculateStars(), c.stars);
    }
}

TEST_F(GameDataTest, CompleteRateAgainstTheBuiltTotals) {
    // With nothing built the rate must be 0. A plain 0/0 in floating point would give NaN, which
    // fails this comparison.
    StartLevel(LevelMode::BUBBLE_EMIT, 10, 0, 0);
    EXPECT_EQ(data.CompleteRate(), 0.0f);
    StartLevel(LevelMode::BUBBLE_EMIT, 10, 40, 0);
    data.SetBubblesCount(10);
    EXPECT_FLOAT_EQ(data.CompleteRate(), 0.75f);
    // Only the treasures count in this mode: one of 4 left gives 3/4, while the 40 bubbles are
    // still all there.
    StartLevel(LevelMode::DIAMOND_COLLECT, 10, 40, 4);
    data.SetTreasureCount(1);
    EXPECT_FLOAT_EQ(data.CompleteRate(), 0.75f);
}

// Each row starts a level of 10 bullets, sets what is left and asks for the result once. The win
// is tested before the loss, so clearing the field with the last bullet is a VICTORY although no
// bullets remain.
TEST_F(GameDataTest, CheckGameStateDecidesVictoryFirstThenDefeat) {
    struct Case {
        const char* name;
        LevelMode mode;
        int bubbles;
        int treasures;
        int gems;
        int bulletsLeft;
        int currentLevel;
        bool coinEnded;
        bool decided;
        GameState state;
        int usedBullet;
    };
    // UsedBullet is written only when a result is decided, as 10 minus the bullets left: 4 left
    // gives 6, while the undecided rows keep 0. In DIAMOND_COLLECT, 3 gems for 3 treasures win and
    // 2 do not. On level 1000002 an empty field wins nothing; only the IsCoinLevelEnd service
    // does. An unknown mode neither wins nor loses, even without bullets.
    const Case cases[] = {
        {"cleared with bullets left", LevelMode::BUBBLE_EMIT, 0, 0, 0, 4, 0, false, true, GameState::VICTORY, 6},
        {"last bullet clears", LevelMode::BUBBLE_EMIT, 0, 0, 0, 0, 0, false, true, GameState::VICTORY, 10},
        {"out of bullets", LevelMode::BUBBLE_EMIT, 3, 0, 0, 0, 0, false, true, GameState::DEFEAT, 10},
        {"goes on", LevelMode::BUBBLE_EMIT, 3, 0, 0, 2, 0, false, false, GameState::STARTED, 0},
        {"no treasures", LevelMode::DIAMOND_COLLECT, 5, 0, 0, 10, 0, false, true, GameState::VICTORY, 0},
        {"gems missing", LevelMode::DIAMOND_COLLECT, 5, 3, 2, 1, 0, false, false, GameState::STARTED, 0},
        {"gems collected", LevelMode::DIAMOND_COLLECT, 5, 3, 3, 0, 0, false, true, GameState::VICTORY, 10},
        {"boss", LevelMode::BEAT_BOSS, 5, 0, 0, 10, 0, false, true, GameState::VICTORY, 0},
        {"coin level running", LevelMode::BUBBLE_EMIT, 0, 0, 0, 3, 1000002, false, false, GameState::STARTED, 0},
        {"coin level out of bullets", LevelMode::BUBBLE_EMIT, 0, 0, 0, 0, 1000002, false, true, GameState::DEFEAT, 10},
        {"coin level ended", LevelMode::BUBBLE_EMIT, 9, 0, 0, 3, 1000002, true, true, GameState::VICTORY, 7},
        {"unknown mode", static_cast<LevelMode>(7), 0, 0, 0, 0, 0, false, false, GameState::STARTED, 0},
    };
    bool coinEnded = false;
    FoundationServices::Get().IsCoinLevelEnd = [&] { return coinEnded; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Role()->CurrentLevel = c.currentLevel;
        coinEnded = c.coinEnded;
        StartLevel(c.mode, 10, c.bubbles, c.treasures);
        // Gems and remaining bullets are set after StartLevel, which would otherwise clear the
        // gems and refill the bullets to 10.
        data.GemCount = c.gems;
        data.BulletCount = c.bulletsLeft;
        EXPECT_EQ(data.CheckGameState(), c.decided);
        EXPECT_EQ(manager.State, c.state);
        EXPECT_EQ(data.UsedBullet, c.usedBullet);
        EXPECT_FALSE(data.CheckGameState()); // decided, or still undecided: nothing more
    }
}

// No bubbles and no bullets would decide the game at once in STARTED. In the states listed here
// the call has to leave both the state and UsedBullet alone.
TEST_F(GameDataTest, CheckGameStateOnlyWhileRunning) {
    for (GameState state : {GameState::IDLE, GameState::START, GameState::PAUSE, GameState::DEFEAT}) {
        SCOPED_TRACE(static_cast<int>(state));
        StartLevel(LevelMode::BUBBLE_EMIT, 10, 0, 0);
        manager.SetGameState(state);
        data.BulletCount = 0;
        EXPECT_FALSE(data.CheckGameState());
        EXPECT_EQ(manager.State, state);
        EXPECT_EQ(data.UsedBullet, 0);
    }
}

// Provides 20 levels of which 4 and 9 are difficult and 14 is extra hard. Levels are numbered from
// 1 and the vector from 0, so level 9 is catalogue[8].
struct BoxLevelTest : HubTest {
    std::vector<Level> catalogue = std::vector<Level>(20);
    BoxLevelTest() {
        for (int number : {4, 9}) {
            catalogue[static_cast<std::size_t>(number - 1)].isDifficultLevel = true;
        }
        catalogue[13].isExHardLevel = true; // level 14
        LevelResources::Assets().SetLevels(catalogue);
    }
    /// The level order of the level-order experiment, as the settings asset hands it over.
    void Order(std::vector<int> ids) {
        // This object lives only until the function returns, so later lookups of the order have to
        // work without it.
        GameSettings settings;
        settings.levelHardSettings = LevelHardSettings{std::move(ids)};
        LevelHardManager::SaveSettings(&settings);
    }
    /// The catalogue changed after it was handed over.
    void Reload() { LevelResources::Assets().SetLevels(catalogue); }
    std::vector<int> BoxLevels(int upTo) {
        std::vector<int> boxes;
        for (int n = 1; n <= upTo; ++n) {
            if (GameManager::IsBoxLevel(n)) {
                boxes.push_back(n);
            }
        }
        return boxes;
    }
};

TEST_F(BoxLevelTest, AHardBoxLevelMovesItsBoxToTheNext) {
    ExperimentModule::isLevelIndexModify = false;
    // Boxes are due every fifth level: 9, 14 and 19. Levels 4, 9 and 14 are hard here, so their
    // boxes move to 5, 10 and 15, while plain level 19 keeps its own.
    EXPECT_EQ(BoxLevels(20), (std::vector<int>{5, 10, 15, 19}));
    catalogue[8].isDifficultLevel = false;
    catalogue[3].isDifficultLevel = false;
    Reload();
    // With levels 4 and 9 now plain, 9 keeps its box and only 14 still passes its box on to 15.
    // Level 4 gets none while it is plain, so 5 appears only when 4 is hard.
    EXPECT_EQ(BoxLevels(20), (std::vector<int>{9, 15, 19}));
}

TEST_F(BoxLevelTest, TheLevelOrderDecidesWhichLevelIsHard) {
    // Level index 8 plays catalogue level 1 and index 0 plays catalogue level 9.
    Order({9, 2, 3, 4, 5, 6, 7, 8, 1, 10, 11, 12, 13, 14, 15});
    // Hardness is looked up through the order. Level 9 now plays plain catalogue level 1 and keeps
    // its box, and level 1 plays the hard level 9 but has no box to move. Once the flag is off,
    // the order is ignored and the box is back on 10.
    EXPECT_EQ(BoxLevels(15), (std::vector<int>{5, 9, 15}));
    ExperimentModule::isLevelIndexModify = false;
    EXPECT_EQ(BoxLevels(15), (std::vector<int>{5, 10, 15}));
}

TEST_F(BoxLevelTest, MissingEntriesFallBackToCatalogueOrder) {
    // Three entries say nothing about levels 4, 9 and 14. Each is then looked up under its own
    // number, found hard, and its box moves as without an order; the gap is logged as an error.
    Order({9, 2, 0});
    EXPECT_EQ(BoxLevels(15), (std::vector<int>{5, 10, 15}));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "LevelHard: no level order entry"));
    LevelResources::Assets().SetLevels({}); // no catalogue: every level counts as plain
    EXPECT_EQ(BoxLevels(15), (std::vector<int>{9, 14}));
    // A frequency of 0 means no boxes at all, so it must not reach a division or remainder as the
    // divisor.
    ExperimentModule::NewTreasureFreq = 0;
    EXPECT_TRUE(BoxLevels(15).empty());
}

} // namespace
} // namespace game
