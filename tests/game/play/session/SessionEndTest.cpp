/*
 * Drives a play to its end and checks what follows: victory scoring, record keeping, the next
 * level, retry, defeat, revive and the wait for a flying star. Each test fills the catalogue,
 * starts a play, and then triggers the end or a follow-up action and steps the engine frame by
 * frame. Effects are observed through posted events, service hooks that append to local vectors,
 * and the live game data. A delay of one second is bracketed: nothing may have happened after 55
 * frames, and the effect must arrive within the next 10.
 */
#include "EndFixture.h"
#include "engine/scene/Scene.h"
#include "game/field/FieldServices.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/play/PlayServices.h"
#include "game/play/difficulty/AbilityEvaluation1Point0Manager.h"
#include "game/play/difficulty/DynamicDifficultyManager.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/PlayPools.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/Archives.h"

#include <algorithm>
#include <stdexcept>

namespace game::play::test {
namespace {

// Delays are written as multiples of this, so a check at Frame60 - 5 looks at frame 55, shortly
// before a one-second wait runs out.
constexpr int Frame60 = 60; // one second of frames

/// A level of one row of `count` red bubbles.
Level OneRow(int count) {
    std::vector<BubbleData> cells(static_cast<std::size_t>(count), Cell(BubbleColorExtension::RED_VALUE));
    return MakeLevel(std::move(cells));
}

// The levels are identical copies, so a test can tell them apart only by index. Eleven bubbles
// fill the whole first row.
std::vector<Level> Levels(int count) { return std::vector<Level>(static_cast<std::size_t>(count), OneRow(11)); }

int CountOf(const std::vector<int>& ids, int id) { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

// Separates the bonus, which is added in one go, from the falling bubbles, which raise score
// events later without changing the total.
TEST_F(EndTest, TheVictoryBonusIsTheGaugePlusOneForEachBubbleLeftAndTheFallsScoreNothing) {
    Catalogue({OneRow(5)});
    Play(0, false);
    std::vector<int> stars;
    PlayServices::Get().SetTopUIStarState = [&](int state) { stars.push_back(state); };
    // The handler stores the score at the moment of each event, so the order of adding and falling
    // can be checked after the fact.
    std::vector<int> scoresAtChange;
    ScopedEventConnection scored = EventBus::Instance().Register<>(
        Events::ID_SCORE_CHANGED, EventCallback<>::From([&] { scoresAtChange.push_back(Data().Scores); }));
    session->SetFallingCount(7);
    // With no bullets left, the expected score needs no term for unused bullets.
    Data().BulletCount = 0;
    Data().Scores = 100;
    // The gauge stands at 7, so each of the 5 bubbles counts 7 + 1 = 8 times: 40 bubble scores on
    // top of the 100 already held.
    const int expected = 100 + 5 * 8 * GameManager::BubbleScore;

    Win();
    EXPECT_EQ(manager->State, GameState::VICTORY);
    EXPECT_TRUE(Posted(Events::ID_PLAYGROUND_TASK));
    engine.StepFrames(Frame60 - 5);
    EXPECT_TRUE(scoresAtChange.empty()) << "the bonus waits a second";
    ASSERT_TRUE(StepUntil([&] { return !scoresAtChange.empty(); }, 10));
    // The first event must already see the full bonus. A score that grew bubble by bubble would
    // show a smaller value here.
    EXPECT_EQ(scoresAtChange.front(), expected) << "added before the bubbles fall";
    EXPECT_EQ(stars.front(), PlayServices::StarStateNotFly);
    EXPECT_EQ(session->FallingCount(), 8) << "the gauge keeps its new count";

    engine.StepFrames(3 * Frame60);
    EXPECT_GT(scoresAtChange.size(), 1u) << "the bubbles fell and reported their scores";
    // Further score events have been raised by now, yet the total is still the one seen at the
    // first event.
    EXPECT_EQ(Data().Scores, expected);
    EXPECT_EQ(session->DataSet().Count(), 0);
    EXPECT_NE(std::find(shooter->calls.begin(), shooter->calls.end(), "ClearBullet"), shooter->calls.end());
    EXPECT_TRUE(Posted(Events::ID_UI_VICTOTY)) << "without an interstitial service the window opens at once";
}

struct SkipCase {
    const char* name;
    int bullets;
    bool skip;
    // The values expected from the skip panel event, in order: {true, false} is shown and then
    // hidden, while {false} means it was never shown.
    std::vector<bool> panel;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }

struct SkipPanelTest : EndTest, ::testing::WithParamInterface<SkipCase> {};

// Shooting the last bullets and skipping that show must lead to the same score and the same empty
// bullet count; only the skip analytics may differ.
TEST_P(SkipPanelTest, TheSkipControlShowsOnlyWhileBulletsAreLeft) {
    const SkipCase& c = GetParam();
    Catalogue({OneRow(11)});
    Play(0);
    std::vector<std::string> skipped;
    analytics->skip = [&](const std::string& level) { skipped.push_back(level); };
    Data().BulletCount = c.bullets;
    Data().Scores = 0;
    // No falling count is set in this test, so each of the 11 bubbles is expected to count once.
    const int fieldBonus = 11 * GameManager::BubbleScore;

    Win();
    if (c.skip) {
        // Posted before any frame is stepped, so the skip request arrives at the very start of the
        // victory sequence.
        EventBus::Instance().PostEvent<>(Events::ID_ACTION_SKIP);
    }
    ASSERT_TRUE(StepUntil([&] { return Posted(Events::ID_UI_VICTOTY); }, 10 * Frame60));
    EXPECT_EQ(skipPanel, c.panel);
    // Three bullets add 3 * ScorePerBullet whether they were shot or skipped, and zero bullets add
    // nothing.
    EXPECT_EQ(Data().Scores, fieldBonus + c.bullets * LevelEndController::ScorePerBullet);
    EXPECT_EQ(Data().BulletCount, 0);
    // The level played has index 0 but is reported as "1", so the analytics receive a number
    // counted from one, as text.
    EXPECT_EQ(skipped, c.skip ? std::vector<std::string>{"1"} : std::vector<std::string>{});
    engine.StepFrames(3 * Frame60); // the show's closing effect hides itself
}

// The lambda turns each case name into part of the test name, so the names must be unique and free
// of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(EndTest, SkipPanelTest,
                         ::testing::Values(SkipCase{"BulletsShot", 3, false, {true, false}},
                                           SkipCase{"BulletsSkipped", 3, true, {true, false}},
                                           SkipCase{"NoBullets", 0, false, {false}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecordCase {
    const char* name;
    int level;
    bool replay;
    // The levels expected to be reported as the new topmost one; empty when the win does not move
    // it.
    std::vector<int> topmost;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

struct VictoryRecordTest : EndTest, ::testing::WithParamInterface<RecordCase> {};

// Runs once for a level below the topmost one and once for the topmost level itself. Both must
// store stars and score, but only the second may advance the topmost level.
TEST_P(VictoryRecordTest, TheLevelIsStoredBeforeTheVictoryWindowOpens) {
    const RecordCase& c = GetParam();
    // Five levels give the indexes 0 to 4, so a win on the topmost index 3 still has a level 4 to
    // unlock.
    Catalogue(Levels(5));
    Records(3); // the topmost level is index 3
    Play(c.level, false);
    std::vector<int> topmost;
    std::vector<bool> replays;
    int victoryLevel = -1;
    analytics->toppest = [&](int level) { topmost.push_back(level); };
    // The ability evaluation of the player's group: four bullets or fewer score 100.
    struct GroupB {
        // The group is a static that outlives the test. Resetting it in the destructor also covers
        // an early return from a failed ASSERT.
        GroupB() { ExperimentModule::NewLevelGroup = ExperimentGroup::B; }
        ~GroupB() { ExperimentModule::NewLevelGroup = ExperimentGroup::Invalidate; }
    } group;
    GameSettings settings;
    settings.abilityEvaluation10Settings = nlohmann::json::parse(
        R"({"score":[100,50],"abilityConfig_50":[{"bullets":[4]},{"bullets":[4]},{"bullets":[4]},{"bullets":[4]}],
            "abilityConfig_250":[],"abilityConfig_550":[],"abilityConfig_1050":[]})");
    AbilityEvaluation1Point0Manager::SaveSettings(&settings);
    // Deleting the archive before loading gives an empty record, which is why exactly one entry
    // can be expected after the win.
    runtime::Archives::DeleteArchive<runtime::IJsonArchive<LevelAbilityInfo>>(LevelAbilityInfo::ArchiveName);
    engine::Task<void> loading = AbilityEvaluation1Point0Manager::LoadAbilityDataAsync();
    // The load is asynchronous and finishes through the main queue, so the queue is drained until
    // the task is done before the play goes on.
    ASSERT_TRUE(engine.MainQueue().DrainUntil([&] { return loading.IsDone(); }));
    analytics->victory = [&](int level, bool replay) {
        victoryLevel = level;
        replays.push_back(replay);
    };
    std::optional<LevelMeta> stored;
    // The store is read inside the handler, at the moment the window event is posted. Reading it
    // after the wait would not prove that saving came first.
    ScopedEventConnection window = EventBus::Instance().Register<>(
        Events::ID_UI_VICTOTY, EventCallback<>::From([&] { stored = LevelResources::SearchLevelInfo(c.level); }));
    // Four bullets used matches the limit of 4 in the settings above and gives the first score,
    // 100.
    GameManager::Role()->ConsumeBullets = 4;
    const int rank = GameManager::Role()->LevelRanklid();
    Data().BulletCount = 0;
    // The catalogue's levels ask 3000 points for the third star, so 5000 earns all three before
    // any bonus is added.
    Data().Scores = 5000;

    Win();
    ASSERT_TRUE(StepUntil([&] { return stored.has_value(); }, 5 * Frame60));
    EXPECT_EQ(stored->Star(), 3);
    EXPECT_EQ(stored->Scores(), Data().Scores);
    ASSERT_TRUE(AbilityEvaluation1Point0Manager::Record().has_value());
    EXPECT_EQ(AbilityEvaluation1Point0Manager::Record()->data, (std::vector<LevelAbilityInfo::Info>{{c.level, 100}}));
    EXPECT_EQ(topmost, c.topmost);
    EXPECT_EQ(replays, std::vector<bool>{c.replay});
    // The callback gets the level counted from one: index 3 is reported as 4.
    EXPECT_EQ(victoryLevel, c.level + 1);
    EXPECT_EQ(GameManager::Role()->LevelRanklid(), rank + 1);
    // Waits for the ability saves still pending, so that none is left running when the test ends.
    EXPECT_TRUE(engine.MainQueue().DrainUntil([] { return AbilityEvaluation1Point0Manager::PendingSaves() == 0; }));
}

// Level 1 lies below the topmost index 3, so it counts as a replay and moves nothing. Level 3 is a
// first win and makes 4 the topmost level.
INSTANTIATE_TEST_SUITE_P(EndTest, VictoryRecordTest,
                         ::testing::Values(RecordCase{"AnEarlierLevel", 1, true, {}},
                                           RecordCase{"TheTopmostLevel", 3, false, {4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndTest, ASaveThatThrowsIsLoggedAndTheVictoryGoesOn) {
    Catalogue(Levels(3));
    Records(1);
    Play(1, false);
    // Playing the topmost level is what makes this callback run during the save, so the exception
    // is raised in the middle of storing the victory.
    analytics->toppest = [](int) { throw std::runtime_error("ability store is full"); };
    bool reported = false;
    analytics->victory = [&](int, bool) { reported = true; };
    Data().BulletCount = 0;

    Win();
    ASSERT_TRUE(StepUntil([&] { return Posted(Events::ID_UI_VICTOTY); }, 5 * Frame60));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "ability store is full"));
    // The victory callback must still be reached, which shows that the error did not cut the rest
    // of the sequence short.
    EXPECT_TRUE(reported);
    EXPECT_TRUE(LevelResources::SearchLevelInfo(1).has_value()) << "what was saved before the error stays";
}

TEST_F(EndTest, NextLevelCoversTheScreenAndLoadsTheFollowingLevel) {
    Catalogue(Levels(2));
    Play(0);
    // The session id changes when a level is loaded, so comparing it with this copy tells whether
    // the load has happened.
    const int play = Data().SessionId;

    EventBus::Instance().PostEvent<bool>(Events::ID_NEXT_LEVEL, true);
    // The level index moves as soon as the event is handled, while the load itself follows about a
    // second later.
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1);
    EXPECT_TRUE(cover->activeSelf());
    engine.StepFrames(Frame60 - 5);
    EXPECT_EQ(Data().SessionId, play) << "the load waits for the cover";
    engine.StepFrames(10);
    EXPECT_NE(Data().SessionId, play);
    EXPECT_FALSE(Data().Retry);
}

TEST_F(EndTest, NextLevelAfterTheLastLevelGoesBackToTheMap) {
    engine.Scenes().RegisterScene("Level_B", [](engine::Scene&) { engine::SceneObject::Create("Map"); });
    Catalogue(Levels(2));
    // Index 1 is the last of the two levels, so there is no following level to load.
    Play(1);
    const int play = Data().SessionId;
    std::function<void()> covered;
    std::vector<bool> music;
    int signGuide = 0;
    PlayServices& services = PlayServices::Get();
    // The action is kept instead of run, which lets the test decide when the loading screen counts
    // as closed over the play.
    services.OpenLoadUI = [&](std::function<void()> action) { covered = std::move(action); };
    services.ChangeBgMusic = [&](bool battle) { music.push_back(battle); };
    services.ClearWeekSignIgnoreOnce = [&] { ++signGuide; };

    EventBus::Instance().PostEvent<bool>(Events::ID_NEXT_LEVEL, true);
    // Must stop the test on failure, because calling an empty std::function further down would
    // throw.
    ASSERT_TRUE(covered);
    EXPECT_EQ(signGuide, 1);
    // Two full seconds pass, longer than the one-second cover delay of a normal next level, so a
    // load started by mistake would show.
    engine.StepFrames(2 * Frame60);
    EXPECT_EQ(GameManager::Role()->CurrentLevel, 1);
    EXPECT_EQ(Data().SessionId, play) << "no level is loaded";
    EXPECT_FALSE(ScenesExtension::isExist(Scenes::Level_B)) << "the map waits for the loading screen";

    covered();
    ASSERT_TRUE(StepUntil([&] { return !music.empty(); }, 10));
    EXPECT_EQ(music, std::vector<bool>{false});
    EXPECT_TRUE(ScenesExtension::isExist(Scenes::Level_B));
}

// The flag has to be false while the old play is still behind the cover and true from the frame in
// which the new session id appears.
TEST_F(EndTest, RetrySetsTheRetryFlagOnlyAfterTheReload) {
    Catalogue({OneRow(11)});
    Play(0);
    std::vector<std::string> banners;
    PlayServices::Get().ShowBanner = [&](const std::string& scene) { banners.push_back(scene); };
    const int play = Data().SessionId;

    session->Retry();
    EXPECT_EQ(manager->State, GameState::IDLE);
    EXPECT_EQ(banners, std::vector<std::string>{"Retry"});
    EXPECT_TRUE(Posted(Events::ID_TOGGLE_BOTTOM_UI));
    EXPECT_TRUE(cover->activeSelf());
    engine.StepFrames(Frame60 - 5);
    EXPECT_EQ(Data().SessionId, play);
    EXPECT_FALSE(Data().Retry);
    ASSERT_TRUE(StepUntil([&] { return Data().SessionId != play; }, 10));
    EXPECT_TRUE(Data().Retry);
    ASSERT_TRUE(StepUntil([&] { return manager->State == GameState::STARTED; }));
    EXPECT_TRUE(Data().Retry) << "the flag holds for the new play";
}

TEST_F(EndTest, ABossPlayCannotBeRetried) {
    Catalogue({OneRow(11)});
    Play(0);
    session->SessionType = LevelMode::BEAT_BOSS;
    try {
        // Caught by hand so that the message can be compared as well as the type.
        session->Retry();
        ADD_FAILURE() << "no error";
    } catch (const runtime::NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Boss level not supported now.");
    }
    // The refusal must come before any change of state, so the play is still running.
    EXPECT_EQ(manager->State, GameState::STARTED);
}

TEST_F(EndTest, ADefeatShowsTheOutOfBubblesTextASecondBeforeTheDefeatWindow) {
    Catalogue({OneRow(11)});
    Play(0);
    // The dynamic difficulty, switched on here, counts the failure on the newest level.
    play::DynamicDifficultyManager& difficulty = play::DynamicDifficultyManager::Instance();
    difficulty.IsActive = true;
    // One failure lowers the score by 2, and 0 - 2 = -2 lies inside the range of -5 to 5, so no
    // limit affects the result.
    difficulty.config =
        play::DynamicDifficultyConfig::Parse(R"({"min_score":-5,"max_score":5,"fail_score_dec_delta":2})");
    GameManager::Role()->SetTopestLevel(GameManager::Role()->CurrentLevel); // the newest level

    Lose();
    EXPECT_EQ(manager->State, GameState::DEFEAT);
    // The whole list is compared, so an extra event or a different order fails too. The defeat
    // window is not among them yet.
    EXPECT_EQ(posted, (std::vector<int>{Events::ID_GAME_OVER, Events::ID_HIDE_BULLET_ADS, Events::ID_PLAYGROUND_TASK}));
    engine.StepFrames(Frame60 - 5);
    EXPECT_FALSE(Posted(Events::ID_SHOW_DEFEAT));
    ASSERT_TRUE(StepUntil([&] { return Posted(Events::ID_SHOW_DEFEAT); }, 10));
    EXPECT_EQ(difficulty.TopLevel(), 1);
    EXPECT_EQ(difficulty.AbilityScore(), -2);
}

TEST_F(EndTest, ABossDefeatOpensTheDefeatWindowAtOnce) {
    Catalogue({OneRow(11)});
    Play(0);
    session->SessionType = LevelMode::BEAT_BOSS;

    Lose();
    // No frame is stepped after the defeat. The window event takes the place that the playground
    // task has in a normal defeat.
    EXPECT_EQ(posted, (std::vector<int>{Events::ID_GAME_OVER, Events::ID_HIDE_BULLET_ADS, Events::ID_SHOW_DEFEAT}));
}

// The count of plays continued and the revive flag change at once, while the bullets and the
// running state return only when the effect is handed back to the pool.
TEST_F(EndTest, AReviveGivesTheBulletsBackWhenItsEffectEnds) {
    Catalogue({OneRow(11)});
    Play(0);
    Lose();
    auto* effectObject = engine::SceneObject::Create("BattleRevive");
    auto* effect = effectObject->AddComponent<BattleReviveComponent>();
    std::vector<BattleReviveComponent*> recycled;
    PlayPools pools;
    pools.RetrieveBattleRevive = [&] { return effect; };
    pools.RecycleBattleRevive = [&](BattleReviveComponent* done) { recycled.push_back(done); };
    play::PlayServices::Get().ObjectPools = [&pools]() -> PlayPools* { return &pools; };
    // This flag is static and keeps its value between tests, so it is cleared before the call and
    // again at the end.
    Session::isRevice = false;

    session->Recovery(5);
    EXPECT_TRUE(Session::isRevice);
    EXPECT_EQ(Data().PlayOnCount, 1);
    engine.StepFrames(Frame60);
    EXPECT_EQ(Data().BulletCount, 0) << "the bullets come with the effect's end";
    ASSERT_TRUE(StepUntil([&] { return !recycled.empty(); }, Frame60));
    EXPECT_EQ(Data().BulletCount, 5);
    EXPECT_EQ(manager->State, GameState::STARTED);
    // The hook returns the address of the local `pools`, so it is removed before that object goes
    // out of scope.
    play::PlayServices::Get().ObjectPools = nullptr;
    Session::isRevice = false;
}

TEST_F(EndTest, AStarStillFlyingHoldsTheEndBehindTheInputLock) {
    Catalogue({OneRow(11)});
    Play(0);
    std::vector<std::string> locks;
    FieldServices::Get().Lock = [&] { locks.emplace_back("Lock"); };
    FieldServices::Get().UnLock = [&] { locks.emplace_back("UnLock"); };
    session->playStarTime = 1.4f;
    // A flight of 1.4 s that began 0.4 s ago leaves 1.0 s, or 60 frames, for the end to wait.
    session->playStarStartTime = engine::Time::time() - 0.4f; // the star began to fly 0.4 s ago

    Lose();
    EXPECT_EQ(locks, std::vector<std::string>{"Lock"});
    EXPECT_FALSE(Posted(Events::ID_GAME_OVER));
    engine.StepFrames(Frame60 - 5);
    EXPECT_FALSE(Posted(Events::ID_GAME_OVER)) << "1.4 s after the star began";
    ASSERT_TRUE(StepUntil([&] { return Posted(Events::ID_GAME_OVER); }, 10));
    EXPECT_EQ(locks, (std::vector<std::string>{"Lock", "UnLock"}));
    EXPECT_TRUE(Posted(Events::ID_PLAYGROUND_TASK)) << "then the defeat goes on";
}

TEST_F(EndTest, AStarThatHasLandedDelaysNothing) {
    Catalogue({OneRow(11)});
    Play(0);
    int locks = 0;
    FieldServices::Get().Lock = [&] { ++locks; };
    session->playStarTime = 1.4f;
    // The flight of 1.4 s began 1.5 s ago, so no time is left and the end must run within the
    // call, without a lock or a frame step.
    session->playStarStartTime = engine::Time::time() - 1.5f;

    Lose();
    EXPECT_EQ(locks, 0);
    EXPECT_TRUE(Posted(Events::ID_GAME_OVER));
    // Exactly one event is expected; a second one would mean the end ran twice.
    EXPECT_EQ(CountOf(posted, Events::ID_HIDE_BULLET_ADS), 1);
}

} // namespace
} // namespace game::play::test
