// The victory road in the composed game: a won level opens the victory window, and the scripted
// player's tap on its next button, fed as touches, leads through the level map to the next play.
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/field/motion/BubbleFallingAnimator.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "ui/hud/AnimateText.h"
#include "ui/hud/TopUIComponent.h"
#include "ui/windows/UIVictoryDialogLogic.h"
#include "ui/windows/Util.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
// Blue is 2 here but 3 in the telemetry tests. Both sets of constants sit in unnamed namespaces of
// their own source files, so they do not clash.
constexpr int B = 2; // blue

/// The scores the victory's two events were sent with.
struct VictoryScores final : IGameAnalytics {
    // The lists belong to the test. Install takes this object over, so the test reads the scores
    // through its own vectors instead of through the object.
    std::vector<int>* cleared;
    std::vector<int>* shown;
    VictoryScores(std::vector<int>* c, std::vector<int>* s) : cleared(c), shown(s) {}
    void OnVictoryEvent(int, int, int scores, int, int, int, bool) override { cleared->push_back(scores); }
    void VictoryDialogShown(int, int, int scores, int, int, int, bool) override { shown->push_back(scores); }
};

using VictoryRoad = PlayTest;

TEST_F(VictoryRoad, TheNextButtonLeadsThroughTheMapToTheNextLevel) {
    // Three levels for two plays, so the run stops because of the requested count and not because
    // the catalogue ran out.
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3), MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3),
               MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    std::vector<std::string> windows;
    int victories = 0;
    // The callback captures the counter by reference. The connection is declared after it and so
    // is destroyed first, which keeps the callback from outliving the counter.
    ScopedEventConnection victory =
        EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([&] { ++victories; }));

    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 2, HeadlessPlayer::Continue::NextOrRetry);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.results[0].level, 1);
    EXPECT_EQ(outcome.results[1].level, 2) << "next went on to the level the win unlocked";
    EXPECT_EQ(victories, 2);
    // The two log lines prove the route: the victory window closed first leads to the map, whose
    // start window must close in turn before level 2 is played.
    EXPECT_TRUE(console.Contains("[WindowUIManager] closed UI-VictoryDialog"))
        << "the first window was left by its button";
    EXPECT_TRUE(console.Contains("[WindowUIManager] closed UI_Start"))
        << "the map's start window was left by its play button";
    // Two plays were asked for, so nothing taps next after the second win and its window stays
    // open.
    EXPECT_TRUE(ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_VictoryDialog))
        << "the last win's window";
    EXPECT_EQ(GameManager::Role()->TopestLevel(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VictoryCount"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelDialogGuide"), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ID_LEVEL_CLEAR", -1), 0);
}

TEST_F(VictoryRoad, AWinningShotThatDropsBubblesShowsOneScoreEverywhere) {
    // The red shot bursts the ceiling row; the blues under it fall and land after the victory began.
    Catalogue({MakeLevel({{R, R, R, R, R}, {B, B, B, B}}, {R, R, R}, 3)});
    // Under a weak gravity the drops outlast the victory's bonus and its saving.
    FallingSettings slow = *FallingManager::Settings();
    // Set before OpenPlay, so the weak gravity already holds when the winning shot drops the
    // blues.
    slow.topG = slow.middleG = slow.bottomG = {1, 1};
    FallingManager::SetSettings(slow);
    std::vector<int> cleared;
    std::vector<int> shown;
    // Installed before the play opens, so both victory events of this play reach the two lists.
    Analytics::Install(std::make_unique<VictoryScores>(&cleared, &shown));
    OpenPlay();
    // The bonus's end, right before the level is saved.
    int fallingAtSave = -1;
    ScopedEventConnection saved =
        EventBus::Instance().Register<bool>(Events::ID_UI_SKIP_PANEL, EventCallback<bool>::From([&](bool shown) {
                                                // Samples the falling groups when the event carries
                                                // false and keeps the earlier value when it carries
                                                // true. A final -1 would mean that false never came.
                                                fallingAtSave =
                                                    shown ? fallingAtSave : BubbleFallingAnimator::GroupsInFlight();
                                            }));
    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 1, HeadlessPlayer::Continue::Stop);
    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    ASSERT_EQ(outcome.results.size(), 1u);
    ASSERT_TRUE(outcome.results[0].victory);
    auto& windows = ui::WindowUIManager::Instance();
    // The frame limit turns a window that never opens into a failed ASSERT below instead of an
    // endless loop.
    for (int i = 0; i < 600 && !windows.IsShow(ui::WindowUIConfig::UI_VictoryDialog); ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    ASSERT_TRUE(windows.IsShow(ui::WindowUIConfig::UI_VictoryDialog));
    // Waits for the drops to land, since a landing that still scored would push the running score
    // past the reported one.
    for (int i = 0; i < 600 && BubbleFallingAnimator::GroupsInFlight() > 0; ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    // The window's count-up and the top bar's climb run out.
    for (int i = 0; i < 180; ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    // Guards the scenario itself. With no group in flight at the save, the comparisons below could
    // agree without testing late drops.
    ASSERT_EQ(fallingAtSave, 1) << "the drops were still falling when the level was saved";

    // The player's reported result is the reference for six places: the game data, the top bar,
    // the window, the stored record and the two events.
    const int score = outcome.results[0].score;
    EXPECT_EQ(GameManager::GameData().Scores, score) << "nothing scored after the result";
    auto* top = engine.FindObjectOfType<ui::TopUIComponent>();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->_ScoreText.Get(), nullptr);
    EXPECT_EQ(top->_ScoreText->CurrentScores(), score) << "the top bar";
    // at() throws for a window that is not in the map; the IsShow check above has already stopped
    // the test in that case.
    auto* window = windows.windows.at(ui::WindowUIConfig::UI_VictoryDialog)->GetComponent<ui::UIVictoryDialogLogic>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->mScoreTex.Get(), nullptr);
    // The window holds formatted text, so the score goes through the same formatter before it is
    // compared.
    EXPECT_EQ(window->mScoreTex->text, ui::Util::FormatN0(score)) << "the victory window";
    // The record of level 1 is looked up with 0.
    const std::optional<LevelMeta> record = StoredRecord(0);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Scores(), score) << "the level record";
    // Comparing whole lists also checks that the event was sent exactly once; a repeat with the
    // same score would fail.
    EXPECT_EQ(cleared, std::vector<int>{score}) << "success_clear";
    EXPECT_EQ(shown, std::vector<int>{score}) << "success_dialog_pv";
}

TEST_F(VictoryRoad, TheRunEndsWithTheCatalogueAndSaysSo) {
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3), MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();

    // Asks for five plays from a catalogue of two, so the run can only stop early. Reaching the
    // end counts as finished, without an error, and is reported by its own flag.
    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 5, HeadlessPlayer::Continue::NextOrRetry);

    ASSERT_TRUE(outcome.Finished()) << outcome.error;
    EXPECT_TRUE(outcome.catalogueEnd);
    ASSERT_EQ(outcome.results.size(), 2u) << "no third play after the last level";
    EXPECT_TRUE(outcome.results[1].victory);
    EXPECT_NE(out.str().find("level 2 is the catalogue's last"), std::string::npos) << out.str();
}

TEST_F(VictoryRoad, TheRetryButtonTappedAsAFingerReplaysTheLevel) {
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3), MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    OpenPlay();
    ASSERT_TRUE(Player().Play(engine, 1, HeadlessPlayer::Continue::Stop).Finished());
    for (int i = 0; i < 120 && !ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_VictoryDialog); ++i) {
        engine.Step(1.0 / 60);
    }
    ASSERT_TRUE(ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_VictoryDialog));
    // Collects the payload of each request: true asks for the next level, false for a replay.
    std::vector<bool> asked;
    ScopedEventConnection next = EventBus::Instance().Register<bool>(
        Events::ID_NEXT_LEVEL, EventCallback<bool>::From([&](bool isNext) { asked.push_back(isNext); }));
    // The window can be shown while the manager is still locked, so the lock is waited out before
    // tapping.
    for (int i = 0; i < 60 && ui::WindowUIManager::Instance().isLock; ++i) {
        engine.Step(1.0 / 60);
    }
    ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_VictoryDialog, "retryButton"));
    // No frame runs between the two taps, so the window is still there and the second tap also
    // finds the button.
    ASSERT_TRUE(TapWindowButton(ui::WindowUIConfig::UI_VictoryDialog, "retryButton")) << "a double tap";
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    // One entry, and it is false: the second tap must not raise another request, and retry must
    // not be taken for next.
    EXPECT_EQ(asked, std::vector<bool>{false}) << "one replay";
    EXPECT_FALSE(ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_VictoryDialog));
}

} // namespace
} // namespace game::app::test
