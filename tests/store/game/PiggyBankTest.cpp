/*
 * These tests drive the piggy bank from a victory to the purchase that empties it. Each one puts
 * the player's levels, the bank's content and the guide flags in place, then fires the level-list
 * guides, an ad closing or a window's button, and reads back the result. The state is shared by
 * the whole process: the bank's instance, the stored ints, the guide flags and the `GameData`
 * fields. Animations and store answers move on only when a test calls `Seconds` or `Drain`, so a
 * check before such a call sees the moment right after the trigger.
 */
#include "game/foundation/board/LevelMode.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameData.h"
#include "store/game/IconButtonGrid.h"
#include "store/game/PiggyBankManager.h"
#include "store/game/UIPiggyBankLogic.h"
#include "tests/store/game/OffersFixture.h"
#include "ui/windows/AdLoadingController.h"

#include <gtest/gtest.h>

using namespace store_test;
using game::PiggyBankManager;
using game::ui::AdLoadingController;

namespace {

// `Bank()` asks for the instance on every call and keeps no reference, so a test may reset the
// manager halfway and still talk to the current one.
struct PiggyBankTest : OffersTest {
    PiggyBankManager& Bank() { return PiggyBankManager::Instance(); }
    /// A victory on `level` with the top level at `top`.
    void Play(int level, int top, game::LevelMode mode = game::LevelMode::BUBBLE_EMIT) {
        // The victory rule compares both numbers: level 20 with top level 20 counts, level 16 with
        // top level 20 is a replay and does not. The mode goes into shared game data, so each call
        // sets it again and a boss level from an earlier call cannot linger.
        Role().SetTopestLevel(top);
        Role().CurrentLevel = level;
        game::GameManager::GameData().LevelMode = mode;
    }
    /// Returns to the level list: the level-list guides run.
    void ReturnToLevelList() { game::GuideManager::Instance().TriggerGuide(game::GuideTrigger::LEVEL_LIST); }
};

// The first half asks once per row with a bank that is not full; the second asks seven times with
// a full one, because there the answer depends on how often it was asked.
TEST_F(PiggyBankTest, TheVictoryRuleNeedsTheTopLevelFrom15AndCountsSixVictoriesOnAFullBank) {
    auto& store = StartStore();
    struct Case {
        const char* name;
        bool active;
        game::LevelMode mode;
        int level, top, content;
        bool answer;
    };
    // Each refused row breaks a single condition and meets the others, so a failure names the
    // condition that is no longer checked.
    const Case cases[] = {
        {"top level 15", true, game::LevelMode::BUBBLE_EMIT, 15, 15, 0, true},
        {"top level 14", true, game::LevelMode::BUBBLE_EMIT, 14, 14, 0, false},
        {"replaying an older level", true, game::LevelMode::BUBBLE_EMIT, 16, 20, 0, false},
        {"a boss level", true, game::LevelMode::BEAT_BOSS, 20, 20, 100, false},
        {"the store switched off", false, game::LevelMode::BUBBLE_EMIT, 20, 20, 0, false},
        {"a bank just below full", true, game::LevelMode::DIAMOND_COLLECT, 20, 20, 3999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.IsActive = c.active;
        Bank().SetGoldCount(c.content);
        Play(c.level, c.top, c.mode);
        EXPECT_EQ(Bank().IsShowVictory(), c.answer);
        // The counter is not reset between rows, so one stray count would show in every later row
        // too.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PiggyBankManager::KeyVictoryCount, 0), 0) << "counted only when full";
    }
    store.IsActive = true;
    Bank().SetGoldCount(4000);
    Play(20, 20);
    std::vector<bool> answers;
    // Asking is not a plain query: on a full bank each call that answers true adds one to the
    // stored count. Calls 1 to 6 take it from 0 to 6; the seventh answers false and leaves it at
    // 6.
    for (int victory = 0; victory < 7; ++victory) {
        answers.push_back(Bank().IsShowVictory());
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PiggyBankManager::KeyVictoryCount, 0), 6);
}

TEST_F(PiggyBankTest, TheContentIsHeldToTheCapAndStored) {
    // The cut happens before storing: 4100 becomes 4000 both in memory and in the stored int, so
    // the two cannot drift apart.
    Bank().SetGoldCount(4100);
    EXPECT_EQ(Bank().GoldCount(), 4000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PiggyBankManager::KeyGoldCount), 4000);
    // The backup's seams read and restore it.
    auto& foundation = game::FoundationServices::Get();
    EXPECT_EQ(hooks::Call(foundation.PiggyGoldCount), 4000);
    hooks::Call(foundation.RestorePiggyGoldCount, 1234);
    EXPECT_EQ(Bank().GoldCount(), 1234);
    // The bad value goes straight into the stored ints, past the setter. After the reset the next
    // `Bank()` call starts from that store, and -50 must come out as 0.
    engine::PlayerPrefs::SetInt(PiggyBankManager::KeyGoldCount, -50); // a damaged store
    PiggyBankManager::ResetForTests();
    EXPECT_EQ(Bank().GoldCount(), 0);
}

// Closing the ad leaves the star count in a stored int, which the level-list guides later turn
// into coins. Three victories are tried: one that feeds the bank and two that must leave no key
// behind.
TEST_F(PiggyBankTest, TheVictoryStepKeepsTheStarsOfAVictoryThatFeedsTheBank) {
    StartStore();
    game::GameManager::GameData().Stars = 3;
    Play(15, 15);
    game::ui::AdLoadingController::OnAdClosing();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdLoadingController::KeyPiggyBankVictoryStarCount), 3);
    // The key has to go first, or the 3 from the victory above would still be there and hide
    // whether the next step wrote anything.
    engine::PlayerPrefs::DeleteKey(AdLoadingController::KeyPiggyBankVictoryStarCount);
    Play(1000003, 1000003); // a coin level
    game::ui::AdLoadingController::OnAdClosing();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdLoadingController::KeyPiggyBankVictoryStarCount));
    // Level 10 lies below the top level 15, so this is a replay.
    Play(10, 15);
    game::ui::AdLoadingController::OnAdClosing();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdLoadingController::KeyPiggyBankVictoryStarCount));
}

// Follows one feeding through time: the amounts are settled at once, then the bar counts up, then
// the lock ends and the popup opens.
TEST_F(PiggyBankTest, FeedingStopsAtTheCapAndHoldsTheInputUntilTheAnimationEnds) {
    StartStore();
    Play(20, 20);
    // With the introduction and the 2000 popup marked as shown, only the 4000 popup can still
    // open. `FlagPiggyBank500` belongs to a content of 2000 and `FlagPiggyBank1000` to one of
    // 4000.
    game::GuideComponent::ToggleFlag(PiggyBankManager::FlagStartPiggyBank, true);
    game::GuideComponent::ToggleFlag(PiggyBankManager::FlagPiggyBank500, true);
    Bank().SetGoldCount(3900);
    game::IconButtonGrid* bar = game::IconButtonGrid::Attach();
    ASSERT_NE(bar, nullptr);
    auto* clips = bar->piggyBankBtn->gameObject()->GetComponent<engine::Animation>();
    engine::PlayerPrefs::SetInt(AdLoadingController::KeyPiggyBankVictoryStarCount, 3);
    opened.clear();
    ReturnToLevelList();
    // No time has passed yet: the bank already holds its final content and the stars are used up,
    // while the bar has still to catch up. The stars are stored as 0 rather than deleted, which
    // the default of -1 tells apart.
    EXPECT_EQ(Bank().GoldCount(), 4000) << "not 4100";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdLoadingController::KeyPiggyBankVictoryStarCount, -1), 0);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(clips->IsPlaying("play"));
    EXPECT_TRUE(opened.empty()) << "the milestone waits for the feeding";
    // By now the number has reached 4000 and given way to the full label, but the lock is still
    // on. It ends within the next 0.15 seconds, together with the change to the "full" clip and
    // the opening of the popup.
    Seconds(0.7);
    EXPECT_EQ(bar->txtPiggyBankCount->text, "4000") << "the count ran the added 100 only";
    EXPECT_TRUE(bar->txtFull->activeSelf());
    EXPECT_FALSE(bar->txtPiggyBankCount->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount->fillAmount, 1.0f);
    EXPECT_TRUE(game::PiggyBankLevelAction::isfull);
    EXPECT_TRUE(Locked());
    Seconds(0.15);
    EXPECT_TRUE(clips->IsPlaying("full"));
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(opened.count("UI-PiggyBank")) << "then the 4000 popup";
    EXPECT_TRUE(game::GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank1000));

    // A full bank's stars are consumed without feeding.
    opened["UI-PiggyBank"]->actionBool(true);
    engine::PlayerPrefs::SetInt(AdLoadingController::KeyPiggyBankVictoryStarCount, 2);
    opened.clear();
    // The 4000 popup has been answered and its flag is set, so this pass has nothing to animate,
    // lock or open; it only brings the stars to 0.
    ReturnToLevelList();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdLoadingController::KeyPiggyBankVictoryStarCount, -1), 0);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(opened.empty());
}

TEST_F(PiggyBankTest, TheMilestonesOpenTheBankOncePerFilling) {
    StartStore();
    // One visit to the level list. The second of waiting is longer than a feeding takes, and a
    // popup that came up is answered so that it does not stay open into the next visit.
    auto popups = [this] {
        opened.clear();
        ReturnToLevelList();
        Seconds(1.0);
        const bool shown = opened.count("UI-PiggyBank") == 1;
        if (shown) {
            opened["UI-PiggyBank"]->actionBool(true);
        }
        return shown;
    };
    Play(14, 14);
    EXPECT_FALSE(popups()) << "top level 14";
    Play(15, 15);
    EXPECT_TRUE(popups()) << "the introduction";
    EXPECT_FALSE(popups());
    // The introduction came up without a bar; the feeding is shown on one, so it is attached
    // before the stars are set.
    game::IconButtonGrid::Attach();
    Bank().SetGoldCount(1900);
    engine::PlayerPrefs::SetInt(AdLoadingController::KeyPiggyBankVictoryStarCount, 2);
    EXPECT_TRUE(popups()) << "fed to 2000, then the popup in the same pass";
    EXPECT_EQ(Bank().GoldCount(), 2000);
    EXPECT_TRUE(game::GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank500));
    // The bank still holds 2000, but the flag set by the previous popup keeps it from opening
    // again.
    EXPECT_FALSE(popups());
}

// Opens the window at 1999, 2000 and 4000 coins, the two limits and the last value below the
// first, and compares which parts are visible and what the button does.
TEST_F(PiggyBankTest, TheBankWindowOnlyClosesUnder2000) {
    StartStore();
    Bank().SetGoldCount(1999);
    std::vector<bool> answers;
    auto data = std::make_shared<game::LogicData>();
    // Collecting into a vector rather than a single bool also catches an answer given twice.
    data->actionBool = [&answers](bool answer) { answers.push_back(answer); };
    auto& window = OpenTemplate<game::UIPiggyBankLogic>("UI-PiggyBank", data);
    EXPECT_EQ(window.txtPrice->text, "OK");
    EXPECT_EQ(window.count->text, "1999");
    EXPECT_NEAR(window.slider->fillAmount, 1999.0f / 4000, 1e-6);
    EXPECT_TRUE(window.txt0->activeSelf());
    EXPECT_FALSE(window.txt1->activeSelf());
    EXPECT_FALSE(window.img1->activeSelf());
    EXPECT_TRUE(window.imgIcon1->activeSelf());
    // The hint's wording is checked after a small step of time, while the states above hold
    // straight after opening.
    Seconds(0.05);
    EXPECT_EQ(window.txt0->GetComponent<engine::Text>()->text, "Win levels and collect 2000 coins to open it!");
    window.btnOk->Click();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Count("pd_show_pv piggybank"), 0);
    EXPECT_EQ(Kelvra::DebugStorePanel::Waiting(), nullptr) << "no purchase";
    EXPECT_EQ(Count("close UI-PiggyBank"), 1);

    struct Case {
        int content;
        bool txt1, txt2, img2, imgIcon1, imgIcon2;
    };
    // Both contents can be bought, so the price, `img1` and the one view report are expected in
    // either case; only the texts, `img2` and the icons tell a partly filled bank from a full one.
    for (const Case& c : {Case{2000, true, false, false, false, true}, Case{4000, false, true, true, false, false}}) {
        SCOPED_TRACE(c.content);
        Bank().SetGoldCount(c.content);
        log->lines.clear();
        auto& shown = OpenTemplate<game::UIPiggyBankLogic>("UI-PiggyBank");
        EXPECT_EQ(shown.txtPrice->text, "USD 0.99");
        EXPECT_EQ(Count("pd_show_pv piggybank"), 1);
        EXPECT_FALSE(shown.txt0->activeSelf());
        EXPECT_EQ(shown.txt1->activeSelf(), c.txt1);
        EXPECT_EQ(shown.txt2->activeSelf(), c.txt2);
        EXPECT_TRUE(shown.img1->activeSelf());
        EXPECT_EQ(shown.img2->activeSelf(), c.img2);
        EXPECT_EQ(shown.imgIcon1->activeSelf(), c.imgIcon1);
        EXPECT_EQ(shown.imgIcon2->activeSelf(), c.imgIcon2);
    }
}

// A purchase pays out 2600 on top of 100 coins and starts a new filling: the content, the victory
// count and the milestone flags go back, while the introduction's flag stays.
TEST_F(PiggyBankTest, BuyingTheBankPaysItsContentAndEmptiesItButKeepsTheIntroduction) {
    StartStore();
    Play(30, 30);
    Bank().SetGoldCount(2600);
    for (const char* flag : {PiggyBankManager::FlagStartPiggyBank, PiggyBankManager::FlagPiggyBank500,
                             PiggyBankManager::FlagPiggyBank1000}) {
        game::GuideComponent::ToggleFlag(flag, true);
    }
    engine::PlayerPrefs::SetInt(PiggyBankManager::KeyVictoryCount, 3);
    Role().SetGoldAmount(100);
    auto& window = OpenTemplate<game::UIPiggyBankLogic>("UI-PiggyBank");
    window.btnOk->Click();
    // The window is only hidden while the store's sheet is up. Its close is logged once the
    // success window has been closed, further below.
    EXPECT_FALSE(window.gameObject()->activeSelf());
    Sheet().OnBuyClick();
    Drain();
    EXPECT_EQ(Role().GoldAmount(), 2700) << "the bank's coins, not the good's authored 900";
    EXPECT_EQ(Count("coin_get piggy_bank 2600 2700"), 1);
    EXPECT_EQ(Bank().GoldCount(), 0);
    // The default of -1 shows that a 0 was really stored and the key is not just missing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PiggyBankManager::KeyGoldCount, -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PiggyBankManager::KeyVictoryCount, -1), 0);
    EXPECT_TRUE(game::GuideComponent::HasFlag(PiggyBankManager::FlagStartPiggyBank));
    EXPECT_FALSE(game::GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank500));
    EXPECT_FALSE(game::GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank1000));
    ASSERT_NE(lastPaySuccess, nullptr);
    lastPaySuccess->OnClose(true);
    EXPECT_EQ(Count("close UI-PiggyBank"), 1);

    Bank().SetGoldCount(2000);
    // The guide is asked directly, without a visit to the level list. It agrees only because the
    // purchase cleared the flag of the 2000 milestone.
    game::PiggyBankAction popup;
    EXPECT_TRUE(popup.ShouldGuide({})) << "the 2000 popup again";
}

TEST_F(PiggyBankTest, AFailedPurchaseLeavesTheBankAndBringsTheWindowBack) {
    StartStore();
    Bank().SetGoldCount(2500);
    game::GuideComponent::ToggleFlag(PiggyBankManager::FlagPiggyBank500, true);
    // Makes the simulated payment decline. The setting is made through a static call and not tied
    // to this test's objects, so the last line sets it back.
    Kelvra::PurchasingData::SetPayMethod(false);
    auto& window = OpenTemplate<game::UIPiggyBankLogic>("UI-PiggyBank");
    window.btnOk->Click();
    Sheet().OnBuyClick();
    Drain();
    ASSERT_NE(lastPayFail, nullptr);
    // Answering the failure window is what shows the hidden bank window again, so the player can
    // retry with the same 2500 coins.
    lastPayFail->actionBool(false);
    EXPECT_TRUE(window.gameObject()->activeSelf());
    EXPECT_EQ(Bank().GoldCount(), 2500);
    EXPECT_TRUE(game::GuideComponent::HasFlag(PiggyBankManager::FlagPiggyBank500));
    Kelvra::PurchasingData::SetPayMethod(true);
}

} // namespace
