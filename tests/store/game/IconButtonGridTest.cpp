/*
 * Checks which buttons the icon bar shows, what they display and which windows they open. The
 * fixture replaces neighbouring features with lambdas over its own fields. A test sets a field, a
 * level, a date or a stored value and then calls Show, which makes the bar work out its buttons
 * again; On and Buttons read the result. Some tests skip the second Show on purpose and raise a
 * store event or run frames, to prove that the bar reacts while it is already on screen.
 */
#include "store/game/IconButtonGrid.h"

#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/guides/GuideComponent.h"
#include "tests/store/game/OffersFixture.h"

#include <gtest/gtest.h>

using namespace store_test;
using game::IconButtonGrid;

namespace {

struct IconButtonGridTest : OffersTest {
    // Null until the first Show, so a test must call Show before it reads a button or calls
    // Buttons.
    IconButtonGrid* bar = nullptr;
    bool signedToday = false;
    bool dailyDone = false;
    int homeTouches = 0;
    // Read while the fixture is built, before a test body can change the static switch. The
    // destructor writes it back, so a test that turns the challenge off does not affect the next
    // one.
    bool dailySwitchWas = game::ExperimentModule::isDailyChallenge;

    IconButtonGridTest() {
        // The lambdas capture this and read the fields when they are called, so a test can change
        // signedToday or dailyDone between two showings without installing them again.
        auto& services = game::StoreServices::Get();
        // The sign-in answers from the days it owns, so a reset before the check shows.
        services.SignedToday = [this] { return signedToday && engine::PlayerPrefs::HasKey("daysOfWeek"); };
        services.UnlockedTurnTable = [] { return true; };
        services.HaveTurnTableCount = [] { return true; };
        services.IsCompleteToday = [this] { return dailyDone; };
        services.SendDailyChallenge_home_touch = [this] { ++homeTouches; };
    }
    ~IconButtonGridTest() override { game::ExperimentModule::isDailyChallenge = dailySwitchWas; }

    /// Shows the bar as the level map does (again after a first showing).
    IconButtonGrid& Show() {
        if (bar == nullptr) {
            bar = IconButtonGrid::Attach();
            EXPECT_NE(bar, nullptr);
        } else {
            // The object is already active here, so it must go off first: the change from off to
            // on is what counts as a new showing.
            bar->gameObject()->SetActive(false);
            bar->gameObject()->SetActive(true);
        }
        return *bar;
    }
    template <typename T>
    static bool On(const engine::Handle<T>& component) {
        // The handle is tested before it is followed, so a missing button counts as hidden.
        // activeSelf reads the button's own flag and not that of its parents.
        return component && component->gameObject()->activeSelf();
    }
    /// Which of the seven buttons show, in field order.
    std::vector<std::string> Buttons() const {
        std::vector<std::string> out;
        // The expected lists are compared as whole vectors, so the order of these entries is part
        // of the result.
        const std::pair<const char*, bool> buttons[] = {
            {"wheel", On(bar->turnTableBtn)},   {"piggy", On(bar->piggyBankBtn)}, {"starter", On(bar->starterPackBtn)},
            {"daily", On(bar->dailyChallenge)}, {"noads", On(bar->ADBtn)},        {"weekend", On(bar->weekendSaleBtn)},
            {"signin", On(bar->signInBtn)},
        };
        for (const auto& [name, shown] : buttons) {
            if (shown) {
                out.emplace_back(name);
            }
        }
        return out;
    }
    /// Everything that shows a store button: top level 20 on a Saturday, the starter pack seen, the
    /// no-ads offer seen, a bank with coins.
    void EveryButtonDue() {
        // Level 20 meets the highest of the limits tested here: 8 for the sign-in, 13 for the
        // daily challenge, 15 for the bank and 20 for the weekend sale. The daily challenge's own
        // switch is left as it stands.
        Role().SetTopestLevel(20);
        SetNow(2026, 1, 3, 10);
        game::GuideComponent::ToggleFlag("ShowStarterPack", true);
        engine::PlayerPrefs::SetInt("MainRemoveADIcon", 1);
        game::PiggyBankManager::Instance().SetGoldCount(100);
    }
};

using Names = std::vector<std::string>;

// With everything due, switching the store off takes away the bank, starter, no-ads and weekend
// buttons. The wheel, daily and sign-in buttons do not depend on IsActive and stay.
TEST_F(IconButtonGridTest, TheStoreSwitchHidesExactlyTheFourStoreButtons) {
    auto& store = StartStore();
    EveryButtonDue();
    Show();
    EXPECT_EQ(Buttons(), (Names{"wheel", "piggy", "starter", "daily", "noads", "weekend", "signin"}));
    store.IsActive = false;
    Show();
    EXPECT_EQ(Buttons(), (Names{"wheel", "daily", "signin"}));
    store.IsActive = true;
}

TEST_F(IconButtonGridTest, TheBankButtonShowsItsFillWithAFloorAndItsFullMark) {
    StartStore();
    Role().SetTopestLevel(14);
    Show();
    EXPECT_FALSE(On(bar->piggyBankBtn)) << "below top level 15";
    Role().SetTopestLevel(15);
    struct Case {
        int content;
        float fill;
        bool full;
    };
    // The bank is full at 4000. 1200 of 4000 gives 0.3, while 200 would give 0.05 and is raised to
    // the floor of 0.25. An empty bank stays at 0 and gets no floor.
    for (const Case& c :
         {Case{0, 0.0f, false}, Case{200, 0.25f, false}, Case{1200, 0.3f, false}, Case{4000, 1.0f, true}}) {
        SCOPED_TRACE(c.content);
        game::PiggyBankManager::Instance().SetGoldCount(c.content);
        Show();
        EXPECT_TRUE(On(bar->piggyBankBtn));
        EXPECT_FLOAT_EQ(bar->fillAmount->fillAmount, c.fill);
        EXPECT_EQ(bar->txtFull->activeSelf(), c.full);
        // The number gives way to the full mark, which is why the count's text is compared further
        // down only for a bank that is not full.
        EXPECT_EQ(On(bar->txtPiggyBankCount), !c.full);
        EXPECT_EQ(game::PiggyBankLevelAction::isfull, c.full);
        auto* clips = bar->piggyBankBtn->gameObject()->GetComponent<engine::Animation>();
        EXPECT_TRUE(clips->IsPlaying(c.full ? "full" : "Default"));
        if (!c.full) {
            EXPECT_EQ(bar->txtPiggyBankCount->text, std::to_string(c.content));
            EXPECT_TRUE(game::EventBus::Instance().Contains(game::Events::ID_PIGGY_FEED))
                << "the feeding animation is offered";
        }
    }
    // Hiding the bar must end its subscription to the feeding event, or the event would reach a
    // bar that is off screen.
    bar->gameObject()->SetActive(false);
    EXPECT_FALSE(game::EventBus::Instance().Contains(game::Events::ID_PIGGY_FEED)) << "a hidden bar feeds nothing";
}

TEST_F(IconButtonGridTest, ANewWeekDeletesTheSignInDaysBeforeTheCheckAcrossTheYear) {
    StartStore();
    Role().SetTopestLevel(7);
    SetNow(2026, 12, 30, 9);
    Show();
    EXPECT_FALSE(On(bar->signInBtn)) << "below top level 8";
    // Below the level limit the week is not stored either, so the first showing at level 8 still
    // compares week 53 with 0.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("lastWeekOfYear"));

    Role().SetTopestLevel(8);
    engine::PlayerPrefs::SetInt("daysOfWeek", 8); // Wednesday signed
    signedToday = true;
    Show();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastWeekOfYear"), 53);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("daysOfWeek")) << "week 53 differs from the stored 0";
    // The showing before deleted the days, so they are stored again. Now the stored week and the
    // current one are both 53, the key survives and SignedToday can answer true.
    engine::PlayerPrefs::SetInt("daysOfWeek", 8);
    Show();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("daysOfWeek")) << "the same week keeps its days";
    EXPECT_FALSE(On(bar->signInBtn)) << "signed in today";

    // Weeks 53 and 1 differ, so the days are deleted. signedToday is still true, but the lambda
    // also needs the key, so the button appears. Had the check run before the reset, it would have
    // found the days and hidden the button.
    SetNow(2027, 1, 1, 9); // Friday of the same calendar week, but week 1 of the new year
    Show();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastWeekOfYear"), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("daysOfWeek"));
    EXPECT_TRUE(On(bar->signInBtn)) << "the reset came before the check";
    // Reading the store back from disk shows that the new week was saved and not just held in
    // memory.
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lastWeekOfYear"), 1) << "written to disk at once";
}

TEST_F(IconButtonGridTest, TheWeekendButtonCountsDownToMondayUntilTheSaleIsBought) {
    auto& store = StartStore();
    Role().SetTopestLevel(20);
    SetNow(2026, 1, 3, 10);
    Show();
    ASSERT_TRUE(On(bar->weekendSaleBtn));
    // Saturday 10:00 to Monday 00:00 is 14 + 24 = 38 hours.
    EXPECT_EQ(bar->txtWeekendSaleTime->text, "38:00:00");
    EXPECT_EQ(bar->weekendSaleMore->text, "133% More");
    // One hour and five seconds off 38:00:00 leave 36:59:55. The wall clock moves by hand;
    // Seconds(0.05) then runs three frames in which the bar can rewrite its text.
    engine.ManualWall()->Advance(3'600'000 + 5'000);
    Seconds(0.05);
    EXPECT_EQ(bar->txtWeekendSaleTime->text, "36:59:55") << "every frame";

    // The purchase event alone must hide the button, with no new showing in between.
    store.OnBuySuccess.Invoke("weekendsale");
    EXPECT_FALSE(On(bar->weekendSaleBtn));
    // The stored value is the Monday that ends the sale. On Sunday it still lies ahead and blocks
    // the button; on Monday the weekday blocks it; by Saturday the 10th it has passed.
    engine::PlayerPrefs::SetString("WeekendSaleTimeBuy", std::to_string(Ticks(2026, 1, 5)));
    SetNow(2026, 1, 4, 23, 59, 59);
    Show();
    EXPECT_FALSE(On(bar->weekendSaleBtn)) << "bought this weekend";
    SetNow(2026, 1, 5, 0, 0, 1);
    Show();
    EXPECT_FALSE(On(bar->weekendSaleBtn)) << "Monday";
    SetNow(2026, 1, 10, 9);
    Show();
    EXPECT_TRUE(On(bar->weekendSaleBtn)) << "the next weekend";

    engine::PlayerPrefs::DeleteKey("WeekendSaleTimeBuy");
    SetNow(2026, 1, 11, 23, 59, 59);
    Show();
    ASSERT_TRUE(On(bar->weekendSaleBtn));
    EXPECT_EQ(bar->txtWeekendSaleTime->text, "00:00:01");
    // This second brings the clock to Monday 00:00:00, and the bar has to hide the button from its
    // frame update.
    engine.ManualWall()->Advance(1000);
    Seconds(0.05);
    EXPECT_FALSE(On(bar->weekendSaleBtn)) << "the countdown ran out";

    // The 17th is a Saturday with no purchase stored, so level 19 is what keeps the button away.
    Role().SetTopestLevel(19);
    SetNow(2026, 1, 17, 9);
    Show();
    EXPECT_FALSE(On(bar->weekendSaleBtn));
}

TEST_F(IconButtonGridTest, TheNoAdsAndStarterButtonsFollowTheirWindowsAndPurchases) {
    auto& store = StartStore();
    Show();
    EXPECT_FALSE(On(bar->ADBtn)) << "the no-ads window was never shown";
    EXPECT_FALSE(On(bar->starterPackBtn));
    engine::PlayerPrefs::SetInt("MainRemoveADIcon", 1);
    game::GuideComponent::ToggleFlag("ShowStarterPack", true);
    Show();
    EXPECT_TRUE(On(bar->ADBtn));
    EXPECT_TRUE(On(bar->starterPackBtn));
    store.OnBuySuccess.Invoke("removepopupads");
    store.OnBuySuccess.Invoke("starterpack");
    EXPECT_FALSE(On(bar->ADBtn));
    EXPECT_FALSE(On(bar->starterPackBtn));
    // Ownership must outweigh the marks set earlier: the no-ads icon key and the starter flag
    // still stand, yet a new showing leaves both buttons hidden.
    store.haveFreeAD = true;
    game::GuideComponent::ToggleFlag("purchaseIDstarterpack", true);
    Show();
    EXPECT_FALSE(On(bar->ADBtn));
    EXPECT_FALSE(On(bar->starterPackBtn));
    store.haveFreeAD = false;

    // The starter pack window raises its button at once.
    game::GuideComponent::ToggleFlag("purchaseIDstarterpack", false);
    game::GuideComponent::ToggleFlag("ShowStarterPack", false);
    Show();
    EXPECT_FALSE(On(bar->starterPackBtn));
    game::GuideComponent::ToggleFlag("ShowStarterPack", true);
    // The flag is set first and the event raised after it, with no Show, so the button can only
    // come from the bar's own handler.
    store.OnShowStarterPackBtn.Invoke();
    EXPECT_TRUE(On(bar->starterPackBtn));
}

TEST_F(IconButtonGridTest, TheDailyChallengeNeedsItsSwitchAndTopLevel13) {
    StartStore();
    game::ExperimentModule::isDailyChallenge = true;
    Role().SetTopestLevel(12);
    Show();
    EXPECT_FALSE(On(bar->dailyChallenge));
    Role().SetTopestLevel(13);
    Show();
    EXPECT_TRUE(On(bar->dailyChallenge));
    EXPECT_TRUE(bar->dailyChallengeDian->activeSelf());
    // The dot object follows IsCompleteToday: it shows while the challenge is open and goes once
    // it is done, while the button itself is a separate matter.
    dailyDone = true;
    Show();
    EXPECT_FALSE(bar->dailyChallengeDian->activeSelf());
    game::ExperimentModule::isDailyChallenge = false;
    // Level 40 is far above the limit of 13, so the switch is what hides the button.
    Role().SetTopestLevel(40);
    Show();
    EXPECT_FALSE(On(bar->dailyChallenge));
}

TEST_F(IconButtonGridTest, TheButtonsOpenTheirWindows) {
    auto& store = StartStore();
    game::ExperimentModule::isDailyChallenge = true;
    EveryButtonDue();
    Show();
    // A count of 4 would give the no-ads window its do-not-show-again toggle, so the bar must
    // reset it to 0 when it opens that window. The log is cleared next, so that lines from the
    // showing do not mix with the clicks.
    store.closeInterADCount = 4;
    log->lines.clear();
    // The click order is the order of the expected window lines. The wheel button is not clicked.
    for (const auto* button : {&bar->dailyChallenge, &bar->piggyBankBtn, &bar->starterPackBtn, &bar->weekendSaleBtn,
                               &bar->signInBtn, &bar->ADBtn}) {
        (*button)->Click();
    }
    EXPECT_EQ(Windows(), (Names{"open UI-DailyChallengeDialog", "open UI-PiggyBank", "open UI-NewStarterPackWindow",
                                "open UI-WeekendSaleWindow", "open UI_SevenDayLogin", "open UI-NoAdsWindow"}));
    EXPECT_EQ(homeTouches, 1);
    EXPECT_EQ(store.closeInterADCount, 0) << "the icon bar's no-ads window has no toggle";
}

TEST_F(IconButtonGridTest, ARestoreRefreshesTheBarOnlyWhileItIsShown) {
    StartStore();
    Role().SetTopestLevel(20);
    Show();
    EXPECT_FALSE(On(bar->starterPackBtn));
    game::GuideComponent::ToggleFlag("ShowStarterPack", true);
    game::EventBus::Instance().PostEvent<>(game::Events::ID_REFRESH_LEVEL_BUTTON);
    EXPECT_TRUE(On(bar->starterPackBtn));
    bar->gameObject()->SetActive(false);
    // The starter flag is still set, so a refresh would raise this button again. Turning it off by
    // hand makes such a refresh visible, even though the bar above it is hidden.
    bar->starterPackBtn->gameObject()->SetActive(false);
    game::EventBus::Instance().PostEvent<>(game::Events::ID_REFRESH_LEVEL_BUTTON);
    game::PurchaseManager::Instance().OnLoadConfigEnd.Invoke();
    EXPECT_FALSE(bar->starterPackBtn->gameObject()->activeSelf()) << "no subscription while hidden";
}

} // namespace
