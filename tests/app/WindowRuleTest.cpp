// The scripted player's one rule over the open windows: each offer that opens is declined by its own
// close control, a free reward is taken, the topmost window goes first, and a window that names no
// answer ends the play at once instead of running to the frame cap.
#include "PlayFixture.h"
#include "app/HeadlessPlayer.h"
#include "engine/io/PlayerPrefs.h"
#include "store/game/PurchaseManager.h"
#include "ui/windows/PaySuccessData.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1;

struct WindowRule : PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    }

    static ui::WindowUIManager& Windows() { return ui::WindowUIManager::Instance(); }

    /// Frames until the window has loaded and opened.
    void WaitOpen(const std::string& name) {
        for (int i = 0; i < 120 && !Windows().IsShow(name); ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        ASSERT_TRUE(Windows().IsShow(name)) << name << " did not open";
    }

    /// Lets the rule answer every frame until no window is open; the windows the rule worked on, in order.
    std::vector<std::string> AnswerAll(HeadlessPlayer& player, int frames = 60 * 20) {
        std::vector<std::string> answered;
        for (int i = 0; i < frames && Windows().isShowWindow(); ++i) {
            const HeadlessPlayer::WindowStep step = player.AnswerWindows();
            EXPECT_NE(step.kind, HeadlessPlayer::WindowStep::Kind::Unanswerable) << step.window;
            if (step.kind == HeadlessPlayer::WindowStep::Kind::Answering &&
                (answered.empty() || answered.back() != step.window)) {
                answered.push_back(step.window);
            }
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        return answered;
    }
};

TEST_F(WindowRule, EachOfferIsDeclinedByItsOwnCloseControlWithoutBuying) {
    const int coins = GameManager::Role()->GoldAmount();
    for (const char* offer : {ui::WindowUIConfig::UI_StarterPackWindow, ui::WindowUIConfig::UI_SpecialOfferWindow,
                              ui::WindowUIConfig::UI_NoAdsWindow, ui::WindowUIConfig::UI_WeekendSaleWindow,
                              ui::WindowUIConfig::UI_PiggyBank, ui::WindowUIConfig::UI_Shop}) {
        SCOPED_TRACE(offer);
        out.str("");
        Windows().OpenWindow(offer);
        WaitOpen(offer);
        HeadlessPlayer player = Player();

        EXPECT_EQ(AnswerAll(player), std::vector<std::string>{offer});

        EXPECT_FALSE(Windows().IsShow(offer)) << "the tapped control closed the window";
        EXPECT_EQ(out.str(), std::string("  declined ") + offer + "\n") << "one line per answer";
    }
    EXPECT_EQ(GameManager::Role()->GoldAmount(), coins) << "declining bought nothing";
    EXPECT_FALSE(PurchaseManager::Instance().haveFreeAD);
}

TEST_F(WindowRule, TheTopmostWindowIsAnsweredFirstAndAFreeRewardIsTaken) {
    auto reward = std::make_shared<ui::PaySuccessData>();
    bool rewardClosed = false;
    reward->OnClose = [&](bool) { rewardClosed = true; };
    Windows().OpenWindow(ui::WindowUIConfig::UI_NoAdsWindow);
    WaitOpen(ui::WindowUIConfig::UI_NoAdsWindow);
    Windows().OpenWindow(ui::WindowUIConfig::UI_PaySuccess, reward); // sorted above the offer
    WaitOpen(ui::WindowUIConfig::UI_PaySuccess);
    HeadlessPlayer player = Player();

    EXPECT_EQ(AnswerAll(player),
              (std::vector<std::string>{ui::WindowUIConfig::UI_PaySuccess, ui::WindowUIConfig::UI_NoAdsWindow}));

    EXPECT_TRUE(rewardClosed) << "the reward window's own tap took the reward";
    EXPECT_EQ(out.str(), "  took the free reward of UI_CommonGet\n  declined UI-NoAdsWindow\n");
    EXPECT_EQ(HeadlessPlayer::OpenWindowsText(), "none");
}

TEST_F(WindowRule, AWindowWithoutAnAnswerEndsThePlayAtOnceNamingIt) {
    OpenPlay();
    // The developer's replay list names no answer for the scripted player.
    Windows().OpenWindow("UI-GameReplay");
    WaitOpen("UI-GameReplay");
    const int start = engine::Time::frameCount();

    const HeadlessPlayer::Outcome outcome = Player().Play(engine, 1);

    EXPECT_FALSE(outcome.Finished());
    EXPECT_NE(outcome.error.find("the window UI-GameReplay waits for an answer"), std::string::npos) << outcome.error;
    EXPECT_LT(engine::Time::frameCount() - start, 10 + static_cast<int>(HeadlessPlayer::EndOfPlaySeconds * 60))
        << "reported at once, not at the frame cap";
}

TEST_F(WindowRule, TheFrameCapNamesTheWindowsStillOpen) {
    OpenPlay();
    // Only the buy flow closes the waiting window: the rule waits on it, and the play never starts.
    Windows().OpenWindow(ui::WindowUIConfig::UI_WaitingPay);
    WaitOpen(ui::WindowUIConfig::UI_WaitingPay);
    HeadlessPlayer::Options options;
    options.out = &out;
    options.frameCap = 30;
    options.takeShots = false;

    const HeadlessPlayer::Outcome outcome = HeadlessPlayer(options).Play(engine, 1);

    EXPECT_NE(outcome.error.find("did not end within 30 frames"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("open windows: UI-WaitingPay"), std::string::npos) << outcome.error;
}

} // namespace
} // namespace game::app::test
