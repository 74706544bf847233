// The victory road's windows over the shipped layouts: the skin loader's choice of window, the
// victory window's hand-over and leaving, the coin victory's payment and flight, and the common
// reward window.
#include "SoundFixture.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Art.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/field/board/Node.h"
#include "game/foundation/common/ArgumentOutOfRangeError.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/AdRulesDoor.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/BackDispatchers.h"
#include "game/foundation/hub/DailyChallengeToday.h"
#include "game/foundation/hub/DailyTaskRecord.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/Language.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "localisation/GlobalState.h"
#include "localisation/LocaleImage.h"
#include "ui/UiServices.h"
#include "ui/widgets/SwitchImages.h"
#include "ui/windows/AdLoadingController.h"
#include "ui/windows/AdLoadingLogic.h"
#include "ui/windows/CoinLevelNotices.h"
#include "ui/windows/ConfirmComponent.h"
#include "ui/windows/SkinLoader.h"
#include "ui/windows/UICoinVictoryDialogLogic.h"
#include "ui/windows/UIPaySuccessLogic.h"
#include "ui/windows/UIVictoryDialogLogic.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

using Prefs = engine::PlayerPrefs;

/// What the windows hand the analytics facade.
struct WindowAnalytics final : IGameAnalytics {
    struct Shown {
        // Filled by position from the call's arguments, so the order here must match the
        // initialiser in VictoryDialogShown.
        int level, stars, scores, duration, usedBullet, props;
        bool replay;
    };
    std::vector<Shown> shown;
    std::vector<int> retries;
    std::vector<int> closes;
    struct CoinGet {
        // The string is a copy because the call passes only a view. `current` is the balance after
        // the reward: 110 when 10 coins are paid onto 100.
        std::string scene;
        int count, current;
    };
    std::vector<CoinGet> coins;

    using IGameAnalytics::SendEvent;
    // This override would hide the base's other overloads of the name, which is why the
    // using-declaration stands above it. Plain events are dropped, as no test here reads them.
    void SendEvent(std::string_view) override {}
    void VictoryDialogShown(int level, int stars, int scores, int duration, int usedBullet, int propsCount,
                            bool replay) override {
        shown.push_back({level, stars, scores, duration, usedBullet, propsCount, replay});
    }
    void VictoryDialogClose(int level) override { closes.push_back(level); }
    void OnSuccessRetryClick(int level) override { retries.push_back(level); }
    void SendCoinGet(std::string_view from, int count, int allcount) override {
        coins.push_back({std::string(from), count, allcount});
    }
};

/// The shipped window layouts over a game hub with a catalogue of `LevelCount` levels.
struct VictoryWindowsTest : SoundTest {
    static constexpr int LevelCount = 20;
    // Not owned: the recorder is moved into Analytics during SetUp, and this pointer must not be
    // used once TearDown has installed null in its place.
    WindowAnalytics* analytics = nullptr;
    RoleComponent* role = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        // Has to come after the base setup, because UiTest sets the path to the temporary folder
        // and would overwrite an earlier choice.
        UseShippedData();
        auto sink = std::make_unique<WindowAnalytics>();
        // Taken before the move, which leaves `sink` empty.
        analytics = sink.get();
        Analytics::Install(std::move(sink));
        GameManager::CreateHub();
        role = GameManager::Role();
        ASSERT_NE(role, nullptr);
        // The levels are default-built. Indices run from 0 to 19, and the hand-over table uses 19
        // as the last level.
        LevelResources::Assets().SetLevels(std::vector<Level>(LevelCount));
        GameManager::GameData().Reset();
        ExperimentModule::isDailyTask = true;
        ExperimentModule::NewTreasureFreq = 5;
        // The coin manager is shared between tests, so a count left by an earlier coin victory has
        // to be wiped.
        CoinLevelManager::Ins().coinCount = 0;
    }
    void TearDown() override {
        // Tests store lambdas here that capture their local variables by reference. Those locals
        // are gone once the test body returns, so the callbacks are dropped before anything else
        // is torn down.
        UiServices::Get().Clear();
        ExperimentModule::isDailyTask = true;
        Analytics::Install(nullptr);
        SoundTest::TearDown();
    }
    // Sets up a won level. `level` is a zero-based index, so 3 is shown as "LEVEL 4", and `topest`
    // is the top level before the win. Equal values stand for winning the newest level, while a
    // lower `level` stands for winning an older one again.
    void Play(int level, int topest, int stars = 3, int scores = 12345) {
        role->CurrentLevel = level;
        role->SetTopestLevel(topest);
        GameData& data = GameManager::GameData();
        data.Stars = stars;
        data.Scores = scores;
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    // Opens the window, lets one frame pass and looks it up by name. The result is null when the
    // manager holds no window under that name, so callers assert on it first. The plain pointer
    // does not keep the window alive.
    template <typename Logic>
    Logic* Open(const std::string& name, std::shared_ptr<LogicData> data = nullptr) {
        Manager().OpenWindow(name, std::move(data));
        Frames(1);
        auto it = Manager().windows.find(name);
        return it != Manager().windows.end() && it->second ? it->second->GetComponent<Logic>() : nullptr;
    }
    // An empty handle counts as hidden. Only the object's own flag is read, so a parent that is
    // switched off does not show here.
    static bool Shown(const engine::Handle<engine::SceneObject>& object) {
        return object.Get() != nullptr && object->activeSelf();
    }
    // A missing label reads as "?", so the comparison fails with a visible value instead of
    // following an empty handle.
    static std::string TextOf(const engine::Handle<engine::Text>& text) {
        return text.Get() != nullptr ? text->text : "?";
    }
};

// The play-screen window opener.

TEST_F(VictoryWindowsTest, SkinLoaderOpensTheCoinVictoryAboveLevel999999) {
    // The two rows sit on either side of the border: 999999 still gets the normal victory window,
    // and 1000000 is the first coin level.
    const struct {
        int level;
        const char* window;
    } cases[] = {{999999, WindowUIConfig::UI_VictoryDialog}, {1000000, WindowUIConfig::UI_CoinVictoryDialog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        engine::SceneObject* canvas = engine::SceneObject::Create("UICanvas");
        canvas->AddComponent<SkinLoader>();
        role->CurrentLevel = c.level;
        EXPECT_EQ(CoinLevelManager::Ins().isCoinLevel(), c.level >= 1000000);
        EventBus::Instance().PostEvent<>(Events::ID_UI_VICTOTY);
        EventBus::Instance().PostEvent<>(Events::ID_UI_VICTOTY); // the open window refuses a second
        Frames(1);
        EXPECT_TRUE(Manager().IsShow(c.window));
        EXPECT_EQ(Manager().windows.size(), 1u);
        Manager().CloseWindow(c.window);
        engine::Object::Destroy(canvas);
        // A frame passes after the destroy, so that the old loader does not answer the event
        // posted in the next case.
        Frames(1);
    }
}

TEST_F(VictoryWindowsTest, SkinLoaderOpensTheMarkDialogOnlyAtTwoTreasures) {
    engine::SceneObject* canvas = engine::SceneObject::Create("UICanvas");
    canvas->AddComponent<SkinLoader>();
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        role->SetEncounterTreasure(count);
        // No layout ships for the mark dialog yet: what counts is whether it was asked for.
        console.Clear();
        EventBus::Instance().PostEvent<>(Events::ID_SHOW_MARK);
        Frames(1);
        // The check is for exactly two, not for two or more, so a count of 3 must leave the
        // console without the window's name just as 1 does. Clearing the console in each round
        // keeps an earlier message from counting.
        EXPECT_EQ(console.Contains(WindowUIConfig::UI_MarkGameDialog), count == 2);
    }
}

TEST_F(VictoryWindowsTest, SkinLoaderLeavesOtherListenersOfTheVictory) {
    int heard = 0;
    // Registered ahead of the loader on the same event. If the loader's destruction dropped more
    // than its own registration, `heard` would stay at 0.
    ScopedEventConnection other =
        EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([&heard] { ++heard; }));
    engine::SceneObject* canvas = engine::SceneObject::Create("UICanvas");
    canvas->AddComponent<SkinLoader>();
    engine::Object::Destroy(canvas);
    Frames(1);
    EventBus::Instance().PostEvent<>(Events::ID_UI_VICTOTY);
    Frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_VictoryDialog)) << "a destroyed loader opens nothing";
}

// The victory window's hand-over.

TEST_F(VictoryWindowsTest, HandOverTable) {
    // Winning the newest level moves the top up by one, drops "TopestLevelMax" and resets the
    // clear flag from 1 to 0. On the last level the top cannot move: it stays at 19, the max key
    // is present afterwards and the win counts as a replay. Winning an older level again leaves
    // the top, the max key and the clear flag as they were.
    const int last = LevelCount - 1;
    const struct Case {
        const char* name;
        int level, oldTop;
        bool dailyTask; ///< else the season (unlocked from top 30: the table's tops are below, so set apart)
        bool taskOpen;  ///< a loaded, unlocked, unfinished task
        int category;
        bool topestMaxBefore; ///< "TopestLevelMax" stored before
        int newTop;
        bool topestMaxAfter;
        bool clearReset; ///< "ID_LEVEL_CLEAR" = 0
        int openBox;     ///< -1: not stored
        // An empty value means the key must be absent, which is not the same as a stored 0. The
        // eliminate row stores 0, because nothing has been counted since the record was reset.
        std::optional<int> taskAddCount;
        bool replay;
    } cases[] = {
        {"newest below the last", 3, 3, true, true, 4, true, 4, false, true, -1, 1, false},
        {"newest, a box level next", 8, 8, true, true, 5, false, 9, false, true, 8, 3, false},
        {"older level again, go-level task", 2, 6, true, true, 4, true, 6, true, false, -1, std::nullopt, true},
        {"older level again, eliminate task", 2, 6, true, true, 1, false, 6, false, false, -1, 0, true},
        {"the last level, newest", last, last, true, true, 4, false, last, true, false, -1, 1, true},
        {"the last level, max kept", last, last, true, false, 4, true, last, true, false, -1, std::nullopt, true},
        {"task closed", 3, 3, true, false, 4, false, 4, false, true, -1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored values and the task record survive from one row to the next. Both are wiped
        // before the row seeds its own, since wiping later would also remove the seeds.
        Prefs::DeleteAll();
        DailyTaskRecord::ResetForTests();
        ExperimentModule::isDailyTask = c.dailyTask;
        DailyTaskRecord::hasTaskUserData = c.taskOpen;
        DailyTaskRecord::taskUserData.isUnLock = true;
        DailyTaskRecord::SetCurrentTaskCategory({c.category});
        if (c.topestMaxBefore) {
            // 7 equals none of the levels or tops in the table, so a value rewritten by the
            // hand-over could not be mistaken for the kept one.
            Prefs::SetInt(UIVictoryDialogLogic::KeyTopestLevelMax, 7);
        }
        Prefs::SetInt(UIVictoryDialogLogic::KeyLevelClear, 1);
        Prefs::SetInt(UIVictoryDialogLogic::KeyVictoryCount, 4);
        Play(c.level, c.oldTop);
        // Starting from 0 makes the later check exact: the role holds 1 treasure if a box level
        // was stored, and 0 otherwise.
        role->SetEncounterTreasure(0);
        const auto handOver = UIVictoryDialogLogic::WriteHandOver(*role, GameManager::GameData(), LevelCount);

        EXPECT_EQ(role->TopestLevel(), c.newTop);
        EXPECT_EQ(handOver.Replay(), c.replay);
        EXPECT_EQ(Prefs::HasKey(UIVictoryDialogLogic::KeyTopestLevelMax), c.topestMaxAfter);
        if (c.topestMaxBefore && c.topestMaxAfter) {
            EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyTopestLevelMax), 7) << "kept when present";
        }
        // The default of -1 tells a missing key apart from a stored 0. Rows that do not reset the
        // flag must still read the seeded 1.
        EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyLevelClear, -1), c.clearReset ? 0 : 1);
        // With the treasure frequency at 5, winning index 8 stores 8, the new top 9 being the
        // level shown as 10. Winning index 3 stores nothing and reads as -1.
        EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyOpenBoxLevel, -1), c.openBox);
        EXPECT_EQ(role->EncounterTreasure(), c.openBox >= 0 ? 1 : 0);
        EXPECT_EQ(Prefs::HasKey(UIVictoryDialogLogic::KeyTaskSystemAddCount), c.taskAddCount.has_value());
        if (c.taskAddCount) {
            EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyTaskSystemAddCount), *c.taskAddCount);
        }
        // A win is counted whether or not it is a replay: the seeded 4 becomes 5 in each row.
        EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyVictoryCount), 5);
        EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyLevelDialogGuide), 1);
        EXPECT_FALSE(Prefs::HasKey(UIVictoryDialogLogic::KeySeasonEmitBubbles)) << "daily-task mode";
    }
}

TEST_F(VictoryWindowsTest, HandOverAddsToTheProgressStillPending) {
    // A retry straight from the victory window wins again before the map banks the first win.
    ExperimentModule::isDailyTask = true;
    DailyTaskRecord::hasTaskUserData = true;
    DailyTaskRecord::taskUserData.isUnLock = true;
    DailyTaskRecord::SetCurrentTaskCategory({static_cast<int>(EnumTaskType::Eliminate)});
    // 12 stands for progress the map has not yet taken over, and 5 more are counted below. The
    // hand-over must store 12 + 5 = 17; storing just the new count would lose the first win.
    Prefs::SetInt(UIVictoryDialogLogic::KeyTaskSystemAddCount, 12);
    DailyTaskRecord::AddCount(5, EnumTaskType::Eliminate);
    Play(2, 6);
    UIVictoryDialogLogic::WriteHandOver(*role, GameManager::GameData(), LevelCount);
    EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeyTaskSystemAddCount), 17);
}

// On the last level the top stays where it is, so a later win there has the same level and top as
// the first. The stored passer flag tells them apart: the first win of index 39 finds no flag,
// stores the bubbles and sets it, and the next win finds 1 and stores none.
TEST_F(VictoryWindowsTest, HandOverSeasonBanksBubblesOnceForTheLastLevel) {
    constexpr int count = 40; // the season opens at top level 30
    LevelResources::Assets().SetLevels(std::vector<Level>(count));
    ExperimentModule::isDailyTask = false;
    const struct {
        const char* name;
        int level, oldTop;
        bool passedBefore;
        bool bubblesStored;
    } cases[] = {
        {"newest", 32, 32, false, true},
        {"older level again", 31, 35, false, false},
        {"the last level, first win", count - 1, count - 1, false, true},
        {"the last level, later win", count - 1, count - 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        if (c.passedBefore) {
            Prefs::SetInt(UIVictoryDialogLogic::KeySeasonTaskPasserLevel, 1);
        }
        Play(c.level, c.oldTop);
        // Play does not touch this field, so it is set separately and must be in place before the
        // hand-over. The expected number is read through GetEmitBubbles, which keeps the test
        // independent of how bubbles are worked out.
        GameManager::GameData().UsedBullet = 17;
        UIVictoryDialogLogic::WriteHandOver(*role, GameManager::GameData(), count);
        EXPECT_EQ(Prefs::HasKey(UIVictoryDialogLogic::KeySeasonEmitBubbles), c.bubblesStored);
        if (c.bubblesStored) {
            EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeySeasonEmitBubbles),
                      GameManager::GameData().GetEmitBubbles());
        }
        // The condition is evaluated before the choice: 1 if the flag was seeded or index 39 was
        // won, else 0. For indices 32 and 31 the key was wiped and reads as 0.
        EXPECT_EQ(Prefs::GetInt(UIVictoryDialogLogic::KeySeasonTaskPasserLevel),
                  c.passedBefore || c.level == count - 1 ? 1 : 0);
        // The two modes keep separate keys: season mode must not write the daily-task progress,
        // just as daily-task mode above must not write bubbles.
        EXPECT_FALSE(Prefs::HasKey(UIVictoryDialogLogic::KeyTaskSystemAddCount));
    }
}

// The victory window itself.

TEST_F(VictoryWindowsTest, VictoryShowsStarsTitleAndCountsTheScoreUp) {
    // No stars and two stars between them check that stars light up from the first on, with the
    // third staying dark in both cases.
    for (int stars : {0, 2}) {
        SCOPED_TRACE(stars);
        // Runs again for each case, so a top level moved by the first win cannot turn the second
        // into a replay, which the analytics check below would report.
        Play(3, 3, stars, 12345);
        auto* window = Open<UIVictoryDialogLogic>(WindowUIConfig::UI_VictoryDialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Shown(window->Star1), stars > 0);
        EXPECT_EQ(Shown(window->Star2), stars > 1);
        EXPECT_FALSE(Shown(window->Star3));
        EXPECT_EQ(TextOf(window->mLevelTex), "LEVEL 4");
        EXPECT_EQ(TextOf(window->mScoreTex), "0");
        // Calling back() on an empty vector is undefined, so the test has to stop here if no
        // report came in.
        ASSERT_FALSE(analytics->shown.empty());
        EXPECT_EQ(analytics->shown.back().level, 4);
        EXPECT_FALSE(analytics->shown.back().replay);
        // At 60 frames a second the wait takes 30 frames and the count 48. The two extra frames
        // let the last step of the count run before the label is read.
        Frames(30 + 48 + 2); // the 0.5 s wait and the 0.8 s count
        EXPECT_EQ(TextOf(window->mScoreTex), "12,345");
        Manager().CloseWindow(WindowUIConfig::UI_VictoryDialog);
        Frames(1);
    }
}

TEST_F(VictoryWindowsTest, VictoryLooksFollowTheDifficulty) {
    const struct {
        bool exHard, difficult;
        SwitchesImage::SwitchState state;
        int label; ///< 0 normal, 1 hard, 2 super hard
    } cases[] = {
        {false, false, SwitchesImage::SwitchState::DEFAULT, 0},
        {false, true, SwitchesImage::SwitchState::SKIN, 1},
        {true, true, SwitchesImage::SwitchState::HIGHLIGHT, 2},
    };
    // The stronger flag wins: the third row sets both, yet only the super-hard title and text may
    // show. Exactly one of the three titles is active in each row, and the target and flag appear
    // for both harder looks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Play(3, 5);
        GameManager::GameData().ExHard = c.exHard;
        GameManager::GameData().Difficult = c.difficult;
        auto* window = Open<UIVictoryDialogLogic>(WindowUIConfig::UI_VictoryDialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->switchesImages->State(), c.state);
        EXPECT_EQ(window->mLevelTex->gameObject()->activeSelf(), c.label == 0);
        EXPECT_EQ(window->mLevelTexHard->gameObject()->activeSelf(), c.label == 1);
        EXPECT_EQ(window->mLevelTexSuperHard->gameObject()->activeSelf(), c.label == 2);
        EXPECT_EQ(Shown(window->hardTarget), c.label > 0);
        EXPECT_EQ(Shown(window->LeftFlag), c.label > 0);
        EXPECT_EQ(Shown(window->texHard), c.label == 1);
        EXPECT_EQ(Shown(window->texSuperHard), c.label == 2);
        // The loop below would pass without checking anything if the list were empty.
        ASSERT_FALSE(window->switchImages.empty());
        for (const auto& image : window->switchImages) {
            EXPECT_EQ(image->Checked(), c.label == 2);
        }
        Manager().CloseWindow(WindowUIConfig::UI_VictoryDialog);
        Frames(1);
    }
}

TEST_F(VictoryWindowsTest, RetryDuringTheCountStopsItAndReplaysOnceOnADoubleTap) {
    Play(3, 5, 3, 9000);
    std::vector<bool> nextLevels;
    // Declared after the vector its callback writes to, so the connection ends before the vector
    // is destroyed.
    ScopedEventConnection next = EventBus::Instance().Register<bool>(
        Events::ID_NEXT_LEVEL, EventCallback<bool>::From([&](bool isNext) { nextLevels.push_back(isNext); }));
    auto* window = Open<UIVictoryDialogLogic>(WindowUIConfig::UI_VictoryDialog);
    ASSERT_NE(window, nullptr);
    // 30 frames of waiting plus 24 of the 48 counting frames, which leaves the score short of 9000
    // and the count still running.
    Frames(30 + 24); // half-way through the count
    ASSERT_TRUE(window->IsScoreCounting());
    const int shown = window->GetCurrentScore();
    EXPECT_LT(shown, 9000);
    // Two taps and a direct call arrive with no frame in between, so the guard against a second
    // replay has to hold from the first tap on. One event carrying false and one report for level
    // 4, which is index 3, are all that may come out.
    window->retryButton->Click();
    window->retryButton->Click();
    window->RetryLevel();
    EXPECT_EQ(nextLevels, std::vector<bool>{false});
    EXPECT_EQ(analytics->retries, std::vector<int>{4});
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_VictoryDialog));
    // A second's worth of frames gives a leftover step of the count, or a delayed replay, the
    // chance to show up as another event.
    Frames(60);
    EXPECT_EQ(nextLevels.size(), 1u);
}

TEST_F(VictoryWindowsTest, NextLeavesForTheMapOnceAndCloseReportsIt) {
    Play(3, 3);
    auto* window = Open<UIVictoryDialogLogic>(WindowUIConfig::UI_VictoryDialog);
    ASSERT_NE(window, nullptr);
    // NextLevel is called twice and then Close, all within one frame. The first call decides how
    // the window is left, so the close that follows reports nothing to analytics.
    window->NextLevel();
    window->NextLevel();
    window->Close();
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_VictoryDialog));
    EXPECT_TRUE(analytics->closes.empty()) << "the close after next does nothing";
    EXPECT_TRUE(Manager().isLoad) << "the loading screen comes up on the way to the map";

    // The first half ends with the loading screen up. It is put away and given time to finish
    // before the window is opened afresh for the plain close.
    Manager().CloseLoadUI();
    Frames(60);
    Play(3, 4);
    window = Open<UIVictoryDialogLogic>(WindowUIConfig::UI_VictoryDialog);
    ASSERT_NE(window, nullptr);
    window->Close();
    EXPECT_EQ(analytics->closes, std::vector<int>{4});
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_VictoryDialog));
}

// Coin levels.

TEST(CoinVictory, PaysFourTenthsTruncated) {
    // The fraction is dropped, not rounded: 9 coins give 3.6 and pay 3, and a single coin gives
    // 0.4 and pays nothing. 5 and 25 come out even at 2 and 10.
    const struct { int collected, paid; } cases[] = {{25, 10}, {1, 0}, {0, 0}, {5, 2}, {9, 3}, {100, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collected);
        EXPECT_EQ(UICoinVictoryDialogLogic::Payment(c.collected), c.paid);
    }
}

TEST_F(VictoryWindowsTest, CoinVictoryPaysAtOpeningAndGoesHomeAfterTheTenthCoin) {
    const struct {
        int collected;
        const char* label;
    } cases[] = {{25, "+10"}, {1, "+0"}};
    // The second row pays 0, yet the whole sequence still runs: the label reads "+0", analytics
    // gets one entry with a count of 0, and the coins fly as usual.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collected);
        role->CurrentLevel = CoinLevelManager::CoinLevelExAddIndex;
        role->SetGoldAmount(100);
        CoinLevelManager::Ins().coinCount = c.collected;
        DailyChallengeToday::MonthStr = "May";
        DailyChallengeToday::Day = 7;
        GameManager::GameData().Stars = 2;
        // Entries from the previous row would otherwise push the size check below past one.
        analytics->coins.clear();
        auto* window = Open<UICoinVictoryDialogLogic>(WindowUIConfig::UI_CoinVictoryDialog);
        ASSERT_NE(window, nullptr);
        const int paid = UICoinVictoryDialogLogic::Payment(c.collected);
        EXPECT_EQ(TextOf(window->mScoreTex), c.label);
        EXPECT_EQ(TextOf(window->titleTxt), "May 7");
        EXPECT_EQ(TextOf(window->coinCount), "100") << "the balance before the reward";
        // The role is credited as the window opens, while the label keeps the old balance until
        // the flight ends. With 25 collected the role already holds 110 and the label still says
        // 100, so the payment does not hang on the animation.
        EXPECT_EQ(role->GoldAmount(), 100 + paid);
        // Opening replaces the collected count with the paid one, so 25 becomes 10. Code that
        // needs the collected number must read it before the window opens.
        EXPECT_EQ(CoinLevelManager::Ins().coinCount, paid);
        ASSERT_EQ(analytics->coins.size(), 1u);
        EXPECT_EQ(analytics->coins[0].scene, "daily_challenge_success");
        EXPECT_EQ(analytics->coins[0].count, paid);
        EXPECT_EQ(analytics->coins[0].current, 100 + paid);
        EXPECT_TRUE(Shown(window->Star2));
        EXPECT_FALSE(Shown(window->Star3));

        EXPECT_FALSE(window->closeButton->interactable) << "collect waits 0.5 s of game time";
        // Half a second is 30 frames, with two more to spare, before the button has to accept a
        // tap.
        Frames(32);
        ASSERT_TRUE(window->closeButton->interactable);
        window->closeButton->Click();
        window->Get(); // a second collect flies nothing more
        EXPECT_FALSE(window->closeButton->interactable);
        // A handle rather than the plain pointer, because the window is followed over many frames
        // in which it could go away.
        const engine::Handle<UICoinVictoryDialogLogic> alive(window);
        // The limit of 600 frames is about ten seconds. A flight that never finishes then fails
        // the assertion below instead of hanging the run. The label is checked before each frame,
        // so the frame in which the last coin lands is judged after the loop.
        for (int frame = 0; frame < 600 && alive->LandedCoins() < UICoinVictoryDialogLogic::FlyingCoins; ++frame) {
            EXPECT_EQ(TextOf(alive->coinCount), "100") << "the balance changes only after the last coin";
            Frames(1);
        }
        ASSERT_EQ(alive->LandedCoins(), UICoinVictoryDialogLogic::FlyingCoins);
        EXPECT_EQ(TextOf(alive->coinCount), Util::GetCoinStr(100 + paid));
        EXPECT_TRUE(Manager().IsShow(WindowUIConfig::UI_CoinVictoryDialog));
        // 0.2 s is 12 frames, so 15 are enough for the window to have left. The check just above
        // makes sure it does not leave as soon as the last coin lands.
        Frames(15); // 0.2 s of real time
        EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_CoinVictoryDialog));
        EXPECT_EQ(role->GoldAmount(), 100 + paid) << "paid once";
        Manager().CloseLoadUI();
        Frames(60);
    }
}

TEST_F(VictoryWindowsTest, CoinVictoryShowsTheCongratulationPictureOfTheDisplayLanguage) {
    // One language with a picture of its own and one without: Italian is expected to fall back to
    // the English picture.
    const struct {
        Languages::LocalLanguage language;
        const char* picture;
    } cases[] = {
        {Languages::LocalLanguage::Japanese, "Sprites/CoinLevel/Congratulations/congratulation_Japanese"},
        {Languages::LocalLanguage::Italian, "Sprites/CoinLevel/Congratulations/congratulation_English"},
    };
    role->CurrentLevel = CoinLevelManager::CoinLevelExAddIndex;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Languages::GlobalState::Instance().SetLocaleLanguage(c.language);
        auto* window = Open<UICoinVictoryDialogLogic>(WindowUIConfig::UI_CoinVictoryDialog);
        ASSERT_NE(window, nullptr);
        auto* picture = window->gameObject()->GetComponentInChildren<Languages::LocaleImage>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->activeSprite(), c.picture);
        // Comparing names alone would also pass for a picture that does not exist, so its size is
        // looked up as well.
        ASSERT_TRUE(engine::Art::SizeOf(c.picture).has_value()) << "the picture is shipped";
        Manager().CloseWindow(WindowUIConfig::UI_CoinVictoryDialog);
        Frames(30);
    }
}

TEST_F(VictoryWindowsTest, CoinFlightLandingAfterTheWindowWentDoesNothing) {
    role->CurrentLevel = CoinLevelManager::CoinLevelExAddIndex;
    CoinLevelManager::Ins().coinCount = 10;
    auto* window = Open<UICoinVictoryDialogLogic>(WindowUIConfig::UI_CoinVictoryDialog);
    ASSERT_NE(window, nullptr);
    Frames(32);
    // Get needs the half second above to have passed, and five frames later the coins are still in
    // the air when the window is closed under them.
    window->Get();
    Frames(5);
    Manager().CloseWindow(WindowUIConfig::UI_CoinVictoryDialog);
    // As many frames as the payment test allows for a whole flight, so that a landing still
    // pending would have happened by now and raised the loading screen.
    Frames(600);
    EXPECT_FALSE(Manager().isLoad) << "no late landing went home";
}

// The common reward window.

std::shared_ptr<PaySuccessData> Rewards(std::vector<Rewards::TaskRewards> list) {
    auto data = std::make_shared<PaySuccessData>();
    // `head` owns the chain, while `tail` is a plain pointer to its last node and moves on with
    // each append, which keeps the rewards in the order given. An empty list leaves the data's
    // reward chain null.
    std::shared_ptr<Algorithm::Node<Rewards::TaskRewards>> head;
    Algorithm::Node<Rewards::TaskRewards>* tail = nullptr;
    for (const auto& reward : list) {
        if (!head) {
            head = std::make_shared<Algorithm::Node<Rewards::TaskRewards>>(reward);
            tail = head.get();
        } else {
            tail = tail->Append(reward);
        }
    }
    data->taskRewards = head;
    return data;
}

TEST_F(VictoryWindowsTest, RewardsAddUpPerType) {
    using Rewards::RewardType;
    // Gold comes twice with a bomb in between, so the sum has to be kept per type: 50 + 30 is
    // shown as X80, where keeping only the last amount would show X30.
    auto* window =
        Open<UIPaySuccessLogic>(WindowUIConfig::UI_PaySuccess,
                                Rewards({{RewardType::GOLD, 50}, {RewardType::BOMB, 1}, {RewardType::GOLD, 30}}));
    ASSERT_NE(window, nullptr);
    // Rewards use this title and a purchase uses the other one; the purchase test below expects
    // the reverse.
    EXPECT_TRUE(Shown(window->title1));
    EXPECT_FALSE(Shown(window->title));
    EXPECT_TRUE(Shown(window->goldObject));
    EXPECT_EQ(TextOf(window->goldCountTex), "X80");
    EXPECT_EQ(TextOf(window->bombCountTex), "X1");
    EXPECT_FALSE(Shown(window->rainbowObject));
    EXPECT_FALSE(Shown(window->rocketObject));
    EXPECT_FALSE(Shown(window->hLaserObject));
    EXPECT_FALSE(Shown(window->freeAD));

    // The cast makes a type value the window has no row for. It must be refused with an error, and
    // the rows already filled must not change.
    EXPECT_THROW(window->SetRewards(static_cast<RewardType>(5), 1), ArgumentOutOfRangeError);
    try {
        window->SetRewards(static_cast<RewardType>(-1), 1);
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "type");
    }
    EXPECT_EQ(TextOf(window->goldCountTex), "X80") << "the rows set before stay";
}

TEST_F(VictoryWindowsTest, PurchaseShowsTheProductsRows) {
    // The goods are filled by position: the no-ads flag comes first, then 500 coins, and the 2 in
    // fifth place is the rockets. The flag overrides the amounts, so the second row also carries
    // coins and rockets but shows only the no-ads row.
    const struct {
        const char* name;
        PurchasedGoods goods;
        bool gold, rocket, bomb, freeAD;
    } cases[] = {
        {"coins and rockets", {false, 500, 0, 0, 2, 0}, true, true, false, false},
        {"no ads", {true, 500, 3, 0, 2, 0}, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the lookup of the previous row and refers to this row's goods by reference. An
        // unknown id gives an empty result rather than empty goods.
        UiServices::Get().GetGoodsById = [&](const std::string& id) -> std::optional<PurchasedGoods> {
            return id == "pack" ? std::optional(c.goods) : std::nullopt;
        };
        auto data = std::make_shared<PaySuccessData>();
        data->isPay = true;
        data->productID = "pack";
        auto* window = Open<UIPaySuccessLogic>(WindowUIConfig::UI_PaySuccess, data);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(Shown(window->title));
        EXPECT_FALSE(Shown(window->title1));
        EXPECT_EQ(Shown(window->goldObject), c.gold);
        EXPECT_EQ(Shown(window->rocketObject), c.rocket);
        EXPECT_EQ(Shown(window->bombObject), c.bomb);
        EXPECT_EQ(Shown(window->freeAD), c.freeAD);
        EXPECT_FALSE(Shown(window->hLaserObject));
        if (c.gold) {
            EXPECT_EQ(TextOf(window->goldCountTex), "X500");
            EXPECT_EQ(TextOf(window->rocketTex), "X2");
        }
        Manager().CloseWindow(WindowUIConfig::UI_PaySuccess);
        Frames(1);
    }
}

TEST_F(VictoryWindowsTest, ClosingCallsTheOpenerOnceBeforeTheWindowCloses) {
    auto data = Rewards({{Rewards::RewardType::ROCKET, 2}});
    std::vector<bool> answers;
    bool openWhenCalled = false;
    data->OnClose = [&](bool answer) {
        answers.push_back(answer);
        // Whether the window is still open can only be seen from inside the callback; after the
        // click it is closed whichever order was used.
        openWhenCalled = Manager().IsShow(WindowUIConfig::UI_PaySuccess);
    };
    auto* window = Open<UIPaySuccessLogic>(WindowUIConfig::UI_PaySuccess, data);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window->rocketTex), "X2");
    // The tap and the direct call that follows both ask to close, and the opener must still get a
    // single answer of true.
    window->mainGO->GetComponent<engine::Button>()->Click();
    window->OnClose();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(openWhenCalled);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_PaySuccess));
}

// The older confirmation panel.

TEST(ConfirmComponent, GoldPictureGrowsWithTheAmount) {
    const struct {
        // A limit belongs to the smaller picture: 10 gives index 0 and 11 gives index 1. The upper
        // limits are 10, 15, 25, 40 and 80, and 81 takes the last index, 5.
        int count, index;
    } cases[] = {{10, 0}, {11, 1}, {15, 1}, {16, 2}, {25, 2}, {26, 3}, {40, 3}, {41, 4}, {80, 4}, {81, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Confirm::ConfirmComponent::GoldImageIndex(c.count), c.index);
    }
}

TEST_F(VictoryWindowsTest, ConfirmPanelIgnoresTapsForHalfASecondThenClosesOnce) {
    for (bool gold : {true, false}) {
        SCOPED_TRACE(gold);
        engine::SceneObject* panel = engine::SceneObject::Create("Confirm");
        // Kept inactive while it is put together, so that the sprites and the gold row are in
        // place when the panel is switched on further down.
        panel->SetActive(false);
        auto* button = panel->AddComponent<engine::Button>();
        engine::SceneObject* goldRow = engine::SceneObject::Create("Gold");
        goldRow->SetParent(panel);
        goldRow->SetActive(false);
        goldRow->AddComponent<engine::Image>();
        auto* confirm = panel->AddComponent<Confirm::ConfirmComponent>();
        // Six names, one for each index from 0 to 5 that GoldImageIndex is expected to give.
        confirm->goldSprites = {"g0", "g1", "g2", "g3", "g4", "g5"};
        confirm->goldObject = goldRow;
        int closes = 0;
        confirm->CloseEvent.AddListener([&closes] { ++closes; });
        int goldChanged = 0;
        ScopedEventConnection changed = EventBus::Instance().Register<>(
            Events::ID_GOLD_CHANGED, EventCallback<>::From([&goldChanged] { ++goldChanged; }));
        panel->SetActive(true);
        if (gold) {
            confirm->SetRewards(Rewards::RewardType::GOLD, 30);
            // The picture follows this call alone: 5 gives index 0 and so "g0". The first call's
            // 30, or the total of 35, would have picked "g3".
            confirm->SetRewards(Rewards::RewardType::GOLD, 5);
            EXPECT_TRUE(goldRow->activeSelf());
            EXPECT_EQ(goldRow->GetComponent<engine::Image>()->sprite, "g0") << "by the last reward's own count";
        }
        // Read while the panel is up, so its own entry is included. That is why the last check
        // expects one fewer.
        const std::size_t dispatchers = BackDispatchers::Instance().Count();
        EXPECT_GE(dispatchers, 1u);
        // 10 frames fall well inside the 30 that make up half a second, and the 25 that follow
        // bring the total to 35, just past it.
        Frames(10);
        button->Click();
        EXPECT_TRUE(BackDispatchers::Instance().Handled()) << "the back key is taken while taps are ignored";
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(goldChanged, 0);
        Frames(25);
        ASSERT_TRUE(confirm->Shown());
        // The gold event comes once for the panel although two rewards were set, only after the
        // wait, and not at all for a panel without gold.
        EXPECT_EQ(goldChanged, gold ? 1 : 0);
        button->Click();
        confirm->Close();
        EXPECT_EQ(closes, 1);
        // The frame lets the closed panel leave the back-key chain before it is counted again.
        Frames(1);
        EXPECT_EQ(BackDispatchers::Instance().Count(), dispatchers - 1) << "gone from the back-key chain";
    }
}

// The coin-level notices.

TEST_F(VictoryWindowsTest, CoinNoticesRunTheirActionOnceOnEitherSideOfTheClose) {
    WriteLayout("UI-CoinNotice", R"({"name": "UI-CoinNotice", "components": [{"type": "engine::Canvas"},
        {"type": "UICoinLevelDialogLogic", "okBtn": "Ok"}], "children": [{"name": "Ok", "components": [{"type": "engine::Button"}]}]})");
    WriteLayout("UI-CoinGuide", R"({"name": "UI-CoinGuide", "components": [{"type": "engine::Canvas"},
        {"type": "UICoinLevelGuideLogic", "btnOk": "Ok", "btnClose": "Close"}],
        "children": [{"name": "Ok", "components": [{"type": "engine::Button"}]}, {"name": "Close", "components": [{"type": "engine::Button"}]}]})");
    WriteLayout("UI-Lock", R"({"name": "UI-Lock", "components": [{"type": "engine::Canvas"}]})");
    // The fixture's setup chose the shipped data, so the path has to return to the temporary
    // folder before the layouts written above can be opened.
    engine::Application::SetResourcesPath(folder.Path());
    const struct {
        const char* window;
        bool openDuringAction; ///< the guide runs its action before it closes
    } cases[] = {{"UI-CoinNotice", false}, {"UI-CoinGuide", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        int runs = 0;
        bool openWhenRun = false;
        auto data = std::make_shared<LogicData>();
        data->action = [&] {
            ++runs;
            openWhenRun = Manager().IsShow(c.window);
        };
        // Asking for the common base lets one loop serve both kinds of window.
        auto* logic = Open<LogicBase>(c.window, data);
        ASSERT_NE(logic, nullptr);
        // The guide has two buttons and both are tapped, so confirming and closing together must
        // still run the action just once. The notice has only its one button.
        for (const auto& child : logic->gameObject()->children()) {
            child->GetComponent<engine::Button>()->Click();
        }
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(openWhenRun, c.openDuringAction);
        EXPECT_FALSE(Manager().IsShow(c.window));
        Frames(1);
    }
}

} // namespace
} // namespace game::ui::test

namespace game::ui::test {
namespace {

// The victory's advertising step.

TEST_F(VictoryWindowsTest, TheVictoryAsksTheAdRulesAndOpensTheVictoryOnce) {
    Play(5, 7, 2);
    int victories = 0;
    ScopedEventConnection victory =
        EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([&victories] { ++victories; }));
    AdLoadingController::TriggerVictory();
    EXPECT_EQ(victories, 1) << "without ad rules the victory window opens at once";

    auto& services = UiServices::Get();
    std::vector<bool> asked;
    std::function<void()> continuation;
    std::string scene;
    bool fore = false;
    services.ShouldInterstitial = [&](bool isFore) {
        asked.push_back(isFore);
        return true;
    };
    // Holds the continuation back instead of running it, so that the test can look at the state
    // between the advert and the victory window.
    services.LoadingTriggerInterstitial = [&](const std::string& s, std::function<void()> then, bool isFore) {
        scene = s;
        continuation = std::move(then);
        fore = isFore;
    };
    services.IsShowVictory = [] { return true; };
    // The flag is static and may have been used up by the trigger above or by another test, so it
    // is set again for the run that is checked.
    game::AdRulesDoor::isFirst = true;
    AdLoadingController::TriggerVictory();
    EXPECT_EQ(asked, std::vector<bool>{true}) << "the first victory of a run skips the cool-down";
    EXPECT_EQ(scene, "BeforeSuccess");
    EXPECT_TRUE(fore);
    EXPECT_EQ(victories, 1) << "the interstitial comes first";
    // Calling an empty std::function throws, so the test stops here if no continuation was handed
    // over.
    ASSERT_TRUE(continuation);
    continuation();
    EXPECT_EQ(victories, 2);
    // The two stars given to Play at the top. Although the victory was triggered twice, the stored
    // count must be 2 and not 4.
    EXPECT_EQ(Prefs::GetInt(AdLoadingController::KeyPiggyBankVictoryStarCount), 2);
}

TEST_F(VictoryWindowsTest, WithoutAdRulesTriggersContinueAtOnceAndRewardsAnswerFalse) {
    int runs = 0;
    WindowNeighbours::TriggerInterstitial(
        "OutOfMoves", [&runs] { ++runs; }, false);
    // No frame is run before this check: without a hook the continuation has to be called inside
    // the trigger itself.
    EXPECT_EQ(runs, 1);
    std::vector<bool> rewards;
    WindowNeighbours::RewardScript::Clear();
    WindowNeighbours::RewardProgress(
        "DefeatFreeOn", 6.0f, nullptr, [&](bool earned) { rewards.push_back(earned); }, 3, 4);
    Frames(1); // the answer comes on the main thread
    EXPECT_EQ(rewards, std::vector<bool>{false});

    std::string scene;
    // This hook keeps the scene and ignores the continuation. `runs` staying at 1 then shows that
    // the trigger leaves the continuation to the hook once there is one.
    UiServices::Get().TriggerInterstitial = [&](const std::string& s, std::function<void()>, bool) { scene = s; };
    WindowNeighbours::TriggerInterstitial(
        "pauseRetry", [&runs] { ++runs; }, false);
    EXPECT_EQ(scene, "pauseRetry");
    EXPECT_EQ(runs, 1) << "the rules run the continuation when they are done";
}

TEST_F(VictoryWindowsTest, TheAdLoadingWindowShowsTheLoadingText) {
    auto* logic = Open<AdLoadingLogic>(WindowUIConfig::UiADLoadingDialog);
    ASSERT_NE(logic, nullptr);
    // Compared with the language's own text rather than a fixed string, so the check holds for
    // whichever language is active.
    EXPECT_EQ(TextOf(logic->loadingTest), Language::Loading());
    AdLoadingController::OnAdSuccess();
    // Half a second of frames is allowed for the window to go, so it need not vanish at the moment
    // the advert reports success.
    Frames(30);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UiADLoadingDialog));
}

} // namespace
} // namespace game::ui::test
