/*
 * Checks when the store's offers open and how their windows behave up to the close. Trigger tests
 * set the level, date, flags and stored values, call the trigger and look for lines in the log,
 * because the fixture's OpenWindow records the request and its data without building a window.
 * Window tests build the window with OpenTemplate, give it a LogicData with counting callbacks and
 * click its controls. Purchases run through Sheet and Drain, after which lastPayFail or
 * lastPaySuccess holds the data of the window that follows.
 */
#include "store/game/Offers.h"

#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelHardManager.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/settings/GameSettings.h"
#include "store/game/OfferTime.h"
#include "store/game/OfferWindows.h"
#include "store/game/UIPayFailLogic.h"
#include "tests/store/game/OffersFixture.h"

#include <gtest/gtest.h>

using namespace store_test;
using game::PurchaseManager;

namespace {

// Has the form the fixture's OpenWindow writes to the log, so it can be counted there.
constexpr const char* StarterWindow = "open UI-NewStarterPackWindow";

TEST_F(OffersTest, TheStarterPackOpensAtIndex11And18OfTheTopLevelOnly) {
    // One row is a full starting state: shown11, shown19 and bought seed the three flags, active
    // is the store switch, and opens is the expected outcome. The second showing belongs to index
    // 18, although its flag is named ShowStarterPack19.
    struct Case {
        const char* name;
        int index, top;
        bool shown11, shown19, bought, active;
        bool opens;
    };
    const Case cases[] = {
        {"index 11 first entered", 11, 11, false, false, false, true, true},
        {"index 11 again", 11, 11, true, false, false, true, false},
        {"index 18 after the first showing", 18, 18, true, false, false, true, true},
        {"index 18 again", 18, 18, true, true, false, true, false},
        {"index 18 without the first showing", 18, 18, false, false, false, true, true},
        {"replaying index 11 below the top", 11, 15, false, false, false, true, false},
        {"bought before index 11", 11, 11, false, false, true, true, false},
        {"bought before index 18", 18, 18, true, false, true, true, false},
        {"another index", 12, 12, false, false, false, true, false},
        {"the store switched off", 11, 11, false, false, false, false, false},
    };
    auto& store = StartStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored values, log, switch, level and flags are set anew for each row, so no row depends
        // on the one before it.
        engine::PlayerPrefs::DeleteAll();
        log->lines.clear();
        store.IsActive = c.active;
        Role().SetTopestLevel(c.top);
        Role().CurrentLevel = c.index;
        game::GuideComponent::ToggleFlag("ShowStarterPack", c.shown11);
        game::GuideComponent::ToggleFlag("ShowStarterPack19", c.shown19);
        game::GuideComponent::ToggleFlag("purchaseIDstarterpack", c.bought);
        store.ShowStarterPack();
        EXPECT_EQ(Locked(), c.opens) << "the input is held for the delay";
        // 42 frames end before the 0.8 s delay and the next 12 bring the total to 0.9 s, past it.
        // This brackets the delay from both sides.
        Seconds(0.7);
        EXPECT_EQ(Count(StarterWindow), 0) << "not before 0.8 s";
        Seconds(0.2);
        EXPECT_EQ(Count(StarterWindow), c.opens ? 1 : 0);
        EXPECT_FALSE(Locked());
        // The trigger itself sets the second flag when it opens the window at index 18. An opening
        // at index 11 must leave it alone, or the later showing would be lost.
        EXPECT_EQ(game::GuideComponent::HasFlag("ShowStarterPack19"), c.shown19 || (c.opens && c.index == 18));
    }
    store.IsActive = true;
}

TEST_F(OffersTest, TheStarterPackWindowMarksItselfShownAndEndsItsGuide) {
    StartStore(OfferGoods());
    int buttonEvents = 0;
    // The callback refers to a local counter, so it is kept in a variable and removed at the end;
    // left in the event, it would point to a dead local.
    auto counter = game::EventCallback<>::From([&buttonEvents] { ++buttonEvents; });
    PurchaseManager::Instance().OnShowStarterPackBtn.Add(counter);
    std::vector<bool> answers;
    auto data = std::make_shared<game::LogicData>();
    data->actionBool = [&answers](bool answer) { answers.push_back(answer); };
    auto& window = OpenTemplate<game::UIStarterPackWindowLogic>("UI-NewStarterPackWindow", data);
    // Loading the window sets the flag and raises the event once. The trigger only asks for the
    // window, so the mark for index 11 depends on the window being loaded.
    EXPECT_TRUE(game::GuideComponent::HasFlag("ShowStarterPack"));
    EXPECT_EQ(buttonEvents, 1);
    EXPECT_EQ(window.txtMore->text, "333% More");
    EXPECT_EQ(window.txtPrice->text, "USD 0.99");
    EXPECT_EQ(window.itemView->count->text, "1000");
    EXPECT_TRUE(window.itemView->bomb->activeSelf());
    // The amount is read from the icon's first child, so the template must keep its label there.
    EXPECT_EQ(window.itemView->bomb->children().front()->GetComponent<engine::Text>()->text, "x1");
    EXPECT_FALSE(window.itemView->rocket->activeSelf());
    EXPECT_EQ(Count("pd_show_pv starterpack"), 1);
    // The second click stands for a double tap; it must not answer the guide again.
    window.closeButton->Click();
    window.closeButton->Click();
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the guide ends once";
    EXPECT_GE(Count("close UI-NewStarterPackWindow"), 1);
    PurchaseManager::Instance().OnShowStarterPackBtn.Remove(counter);
}

// Prepares a catalogue of 60 levels and an index order, so that the special offer can be tested
// with the remapping off and on. Both the remapping switch and the catalogue are global, so the
// destructor puts the switch back and empties the catalogue.
struct SpecialOfferTest : OffersTest {
    bool remapWas = game::ExperimentModule::isLevelIndexModify;
    SpecialOfferTest() {
        std::vector<game::Level> catalogue(60);
        // The catalogue counts from 0 and the level numbers from 1, so position 40 is level 41.
        catalogue[40].isDifficultLevel = true;
        catalogue[42].isExHardLevel = true;
        catalogue[4].isDifficultLevel = true; // level 5, where the order puts index 41
        game::LevelResources::Assets().SetLevels(catalogue);
        game::GameSettings settings;
        std::vector<int> order(60);
        for (int i = 0; i < 60; ++i) {
            // The plain order maps index i to level i + 1, which is catalogue position i. Except
            // at the two entries changed below, remapping therefore makes no difference.
            order[static_cast<std::size_t>(i)] = i + 1;
        }
        order[40] = 1; // index 40 plays the easy level 1
        order[41] = 5;
        settings.levelHardSettings = game::LevelHardSettings{order};
        game::LevelHardManager::SaveSettings(&settings);
        // Tests start without the remapping, so index 40 uses catalogue position 40; a test that
        // needs the order switches it on.
        game::ExperimentModule::isLevelIndexModify = false;
    }
    ~SpecialOfferTest() override {
        game::ExperimentModule::isLevelIndexModify = remapWas;
        game::LevelResources::Assets().SetLevels({});
    }
    /// Enters a level index and answers whether the offer opened.
    bool Enter(int index) {
        // Clearing the log first ties the count below to this entry alone. The 0.9 s of frames
        // gives a delayed window time to open.
        log->lines.clear();
        Role().CurrentLevel = index;
        PurchaseManager::Instance().ShowSpecialOffer(false, -1);
        Seconds(0.9);
        return Count("open UI-SpecialOfferWindow") == 1;
    }
};

TEST_F(SpecialOfferTest, ADifficultLevelIndexShowsTheOfferOnItsFirstEntryOnly) {
    StartStore(OfferGoods());
    EXPECT_TRUE(Enter(40));
    // The mark is stored per index, so the second entry of 40 is refused while 42 still gets its
    // first.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SpecialOfferOpen40", 0), 1);
    EXPECT_FALSE(Enter(40));
    EXPECT_TRUE(Enter(42)) << "extra hard";
    EXPECT_FALSE(Enter(41)) << "an easy level";
    EXPECT_FALSE(Enter(41));
    // The catalogue ends at position 59, so an index this high must be turned down before a level
    // is looked up.
    EXPECT_FALSE(Enter(500)) << "a level the catalogue lacks: no offer and no crash";
    EXPECT_FALSE(Locked());
}

TEST_F(SpecialOfferTest, TheRemappedLevelDecidesButTheKeyKeepsTheIndex) {
    StartStore(OfferGoods());
    game::ExperimentModule::isLevelIndexModify = true;
    EXPECT_FALSE(Enter(40)) << "index 40 plays the easy level 1";
    // Index 41 maps to level 5, at catalogue position 4, which is difficult. The mark must still
    // be SpecialOfferOpen41; under the level's position, two indexes that play the same level
    // would share one showing.
    EXPECT_TRUE(Enter(41)) << "index 41 plays the difficult level 5";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SpecialOfferOpen41", 0), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SpecialOfferOpen4"));
}

TEST_F(OffersTest, TheSpecialOfferWindowShowsTheVariantOfThePlay) {
    StartStore(OfferGoods());
    for (bool exHard : {false, true}) {
        SCOPED_TRACE(exHard);
        // Set before the window is opened, because the variant is chosen while it loads.
        game::GameManager::GameData().ExHard = exHard;
        auto& window = OpenTemplate<game::UISpecialOfferWindowLogic>("UI-SpecialOfferWindow");
        EXPECT_EQ(window.txtMore->text, "333% More");
        EXPECT_FALSE(window.Title01->gameObject()->activeSelf());
        EXPECT_FALSE(window.Descroption01->gameObject()->activeSelf());
        EXPECT_EQ(window.Title03->gameObject()->activeSelf(), exHard);
        EXPECT_EQ(window.Title02->gameObject()->activeSelf(), !exHard);
        EXPECT_EQ(window.Descroption03->gameObject()->activeSelf(), exHard);
        // An entry holds three versions of one label. The plain one supplies the text and stays
        // hidden; the super version shows for extra hard play and the hard version otherwise.
        for (const auto& [plain, hard, super] : window.contents.texts) {
            EXPECT_FALSE(plain->gameObject()->activeSelf());
            EXPECT_EQ(hard->text, plain->text);
            EXPECT_EQ(super->text, plain->text);
            EXPECT_EQ(super->gameObject()->activeSelf(), exHard);
            EXPECT_EQ(hard->gameObject()->activeSelf(), !exHard);
        }
        // Without this check an empty list would let the loop below pass without testing an image.
        ASSERT_FALSE(window._switchesImages.empty());
        for (const auto& image : window._switchesImages) {
            EXPECT_EQ(image->State(), exHard ? game::ui::SwitchesImage::SwitchState::HIGHLIGHT
                                             : game::ui::SwitchesImage::SwitchState::SKIN);
        }
    }
    // The play data is shared, so the flag goes back to false for later tests.
    game::GameManager::GameData().ExHard = false;
}

TEST_F(OffersTest, InterstitialClosesOpenTheNoAdsOfferOnTheSecondAndFourthOfADay) {
    auto& store = StartStore();
    SetNow(2026, 3, 10, 8);
    int continued = 0;
    std::vector<bool> answers;
    std::vector<bool> toggles;
    for (int close = 1; close <= 6; ++close) {
        opened.clear();
        // A true answer means the window has taken over and will run the continuation through its
        // action. On false the continuation is not run here, so the caller has to go on by itself.
        const bool taken = store.OnCloseInterAD([&continued] { ++continued; });
        answers.push_back(taken);
        if (taken) {
            ASSERT_TRUE(opened.count("UI-NoAdsWindow"));
            // The count is 2 at the first window and 4 at the second, and 4 is the value that
            // gives the window its do-not-show-again toggle.
            toggles.push_back(store.closeInterADCount == 4);
            opened["UI-NoAdsWindow"]->action();
        } else {
            EXPECT_FALSE(opened.count("UI-NoAdsWindow"));
        }
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
    EXPECT_EQ(continued, 2) << "only the windows ran the continuation";
    SetNow(2026, 3, 11, 8);
    EXPECT_FALSE(store.OnCloseInterAD([] {})) << "a new day starts at 1";
    // The count restarts with the date, so after six closes yesterday this one is the first and
    // the next one, the second, opens the window again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CloseInterADCount"), 1);
    EXPECT_TRUE(store.OnCloseInterAD([] {}));

    struct Off {
        const char* name;
        std::function<void()> set;
    };
    // Three separate reasons to keep the offer back. One is a stored value and two are fields of
    // the store, so the loop resets both kinds before it applies a row.
    const Off offs[] = {
        {"do not show again", [] { engine::PlayerPrefs::SetInt("NotShowNoADsWindow", 1); }},
        {"no-ads owned", [&store] { store.haveFreeAD = true; }},
        {"store switched off", [&store] { store.IsActive = false; }},
    };
    for (const Off& off : offs) {
        SCOPED_TRACE(off.name);
        engine::PlayerPrefs::DeleteAll();
        store.haveFreeAD = false;
        store.IsActive = true;
        off.set();
        opened.clear();
        // Four closes cover both the second and the fourth, the two that would otherwise open the
        // window.
        for (int close = 1; close <= 4; ++close) {
            EXPECT_FALSE(store.OnCloseInterAD([] {}));
        }
        EXPECT_TRUE(opened.empty());
    }
    store.IsActive = true;
    store.haveFreeAD = false;
}

TEST_F(OffersTest, TheFoundationSeamReachesTheNoAdsTrigger) {
    StartStore();
    SetNow(2026, 3, 10, 8);
    // Goes through the service hook instead of the store's method. The answers must follow the
    // same daily count: false for the first close, true for the second.
    const auto& seam = game::FoundationServices::Get().OnCloseInterAD;
    EXPECT_FALSE(hooks::Ask(seam, [] {}));
    EXPECT_TRUE(hooks::Ask(seam, [] {}));
}

TEST_F(OffersTest, TheNoAdsWindowRunsTheContinuationExactlyOnce) {
    auto& store = StartStore();
    int continued = 0;
    auto data = std::make_shared<game::LogicData>();
    data->action = [&continued] { ++continued; };
    // The window reads the count while it loads, so it must be 4 before OpenTemplate for the
    // toggle to show.
    store.closeInterADCount = 4;
    auto& window = OpenTemplate<game::UINoAdsWindowLogic>("UI-NoAdsWindow", data);
    EXPECT_TRUE(window.dontShow->activeSelf()) << "the fourth close offers do-not-show-again";
    // Showing the window stores this key, which is what later lets the icon bar show its no-ads
    // button.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MainRemoveADIcon"), 1);
    EXPECT_EQ(Count("pd_show_pv removepopupads"), 1);
    window.toggle->SetIsOn(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NotShowNoADsWindow"), 1);
    window.toggle->SetIsOn(false);
    // The default of -1 tells a stored 0 from a missing key: turning the toggle off writes 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NotShowNoADsWindow", -1), 0);
    window.closeButton->Click();
    // Calling OnClose after the click covers a close that arrives twice; the continuation must not
    // run a second time.
    window.OnClose();
    EXPECT_EQ(continued, 1);

    // From the icon bar: no continuation, no toggle.
    store.closeInterADCount = 0;
    auto& plain = OpenTemplate<game::UINoAdsWindowLogic>("UI-NoAdsWindow");
    EXPECT_FALSE(plain.dontShow->activeSelf());
    // This window got plain data with no action, so closing it has to work without a continuation.
    plain.closeButton->Click();
}

TEST_F(OffersTest, BuyingInTheNoAdsWindowContinuesWhenTheRewardWindowCloses) {
    StartStore();
    int continued = 0;
    auto data = std::make_shared<game::LogicData>();
    data->action = [&continued] { ++continued; };
    auto& window = OpenTemplate<game::UINoAdsWindowLogic>("UI-NoAdsWindow", data);

    // The same window goes through three attempts in turn: offline, a failed purchase and a
    // successful one. The continuation must wait until the last has ended.
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    window.btnOk->Click();
    EXPECT_TRUE(window.gameObject()->activeSelf()) << "offline: the toast, the window stays";
    // No purchase sheet is waiting, so the offline check came before the purchase was started.
    EXPECT_EQ(Kelvra::DebugStorePanel::Waiting(), nullptr);
    engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Seconds(1.1); // the toast's second

    Kelvra::PurchasingData::SetPayMethod(false);
    window.btnOk->Click();
    EXPECT_FALSE(window.gameObject()->activeSelf()) << "hidden while the purchase runs";
    Sheet().OnBuyClick();
    Drain();
    ASSERT_NE(lastPayFail, nullptr);
    // Answering the failure window with false ends the attempt and must show the offer again, so
    // that the player can retry or close it. The continuation is still pending.
    lastPayFail->actionBool(false);
    EXPECT_TRUE(window.gameObject()->activeSelf()) << "the failure brings it back";
    EXPECT_EQ(continued, 0);

    Kelvra::PurchasingData::SetPayMethod(true);
    window.btnOk->Click();
    Sheet().OnBuyClick();
    Drain();
    ASSERT_NE(lastPaySuccess, nullptr);
    EXPECT_EQ(continued, 0) << "not before the reward window closes";
    // Closing the reward window is the step that closes the offer and continues the game.
    // Continuing at the payment would run the game on beneath the reward.
    lastPaySuccess->OnClose(true);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Count("close UI-NoAdsWindow"), 1);
    EXPECT_TRUE(PurchaseManager::Instance().haveFreeAD);
}

TEST_F(OffersTest, TheDontGiveUpWindowShowsOneOfThreeVariants) {
    StartStore(OfferGoods());
    struct Case {
        bool exHard, difficult;
        int variant;
    };
    // ExHard outranks Difficult: both rows with ExHard give variant 2, whatever Difficult says.
    // Difficult alone gives 1, and neither gives 0.
    for (const Case& c : {Case{false, false, 0}, Case{false, true, 1}, Case{true, true, 2}, Case{true, false, 2}}) {
        SCOPED_TRACE(c.variant);
        auto& play = game::GameManager::GameData();
        play.ExHard = c.exHard;
        play.Difficult = c.difficult;
        log->lines.clear();
        auto& window = OpenTemplate<game::UIDontGiveUpWindowLogic>("UI_OutBubblesBuy");
        EXPECT_EQ(window.txtMore->text, "300% More");
        const engine::Text* titles[] = {window.title01.Get(), window.title02.Get(), window.title03.Get()};
        const engine::Text* texts[] = {window.txt01.Get(), window.txt02.Get(), window.txt03.Get()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(titles[i]->gameObject()->activeSelf(), i == c.variant);
            EXPECT_EQ(texts[i]->gameObject()->activeSelf(), i == c.variant);
        }
        for (const auto& image : window._switchesImages) {
            // Compares the enum's number with the variant, so the order of the SwitchState values
            // matters here.
            EXPECT_EQ(static_cast<int>(image->State()), c.variant);
        }
        // The labels have just two visible versions, unlike the titles: column 2 for extra hard,
        // and column 1 for both other variants.
        EXPECT_EQ(window.contents.texts[0][2]->gameObject()->activeSelf(), c.exHard);
        // The version shown carries the good's own numbers where the plain text was.
        const int shown = c.exHard ? 2 : 1;
        // The numbers come from OfferGoods: bombCount 2, coinCount 300 and originCoinCount 150.
        // Rows 0, 4 and 5 are fixed positions in the window's texts, so reordering them changes
        // what is read here.
        EXPECT_EQ(window.contents.texts[0][shown]->text, "x2") << "the bomb's count";
        EXPECT_EQ(window.contents.texts[4][shown]->text, "300") << "the coins";
        EXPECT_EQ(window.contents.texts[5][shown]->text, "150") << "the comparison coins";
        for (const auto& versions : window.contents.texts) {
            EXPECT_FALSE(versions[0]->gameObject()->activeSelf());
            EXPECT_EQ(versions[1]->gameObject()->activeSelf(), !c.exHard);
        }
        window.closeButton->Click();
        // Giving up the offer leads to the failure dialog, which is asked for before this window
        // closes. The comparison is exact, so a second opening or closing would fail it.
        EXPECT_EQ(Windows(), (std::vector<std::string>{"open UI-FailedDialog", "close UI_OutBubblesBuy"}));
    }
    game::GameManager::GameData().ExHard = false;
    game::GameManager::GameData().Difficult = false;
}

TEST_F(OffersTest, TheWeekendSaleOpensOncePerWeekend) {
    auto& store = StartStore();
    game::WeekendSaleWindowActive sale;
    EXPECT_EQ(sale.Priority(), 90);
    EXPECT_TRUE(sale.Recursion());
    Role().SetTopestLevel(20);
    SetNow(2026, 1, 3, 10); // a Saturday
    EXPECT_TRUE(sale.ShouldGuide({}));
    std::vector<bool> completed;
    // StartGuide hands the completion callback to the window inside its data. The fixture keeps
    // that data by window name, and passing it to OpenTemplate below joins the guide to a real
    // window.
    sale.StartGuide([&completed](bool done) { completed.push_back(done); }, {});
    ASSERT_TRUE(opened.count("UI-WeekendSaleWindow"));

    auto& window = OpenTemplate<game::UIWeekendSaleWindowLogic>("UI-WeekendSaleWindow", opened["UI-WeekendSaleWindow"]);
    // The window stores the end of this weekend, Monday 00:00, when it is shown. ShouldGuide reads
    // that value to refuse a second showing on Sunday.
    EXPECT_EQ(engine::PlayerPrefs::GetString("WeekendSaleTime"), std::to_string(Ticks(2026, 1, 5)));
    EXPECT_EQ(window.txtTime->text, "38:00:00");
    EXPECT_EQ(window.txtMore->text, "133% More");
    // 1.5 s off 38:00:00 leaves 37:59:58.5, shown as 37:59:58. The 1.1 s of frames is needed
    // because the text is rewritten once a second, and those frames do not move the wall clock.
    engine.ManualWall()->Advance(1500);
    Seconds(1.1);
    EXPECT_EQ(window.txtTime->text, "37:59:58") << "rewritten once a second";
    window.closeButton->Click();
    EXPECT_EQ(completed, std::vector<bool>{true});

    SetNow(2026, 1, 4, 9); // Sunday: shown this weekend
    EXPECT_FALSE(sale.ShouldGuide({}));
    // The stored end has passed by now, so it is the weekday that refuses.
    SetNow(2026, 1, 7, 12); // a Wednesday
    EXPECT_FALSE(sale.ShouldGuide({}));
    SetNow(2026, 1, 10, 9); // the next Saturday: the old end passed
    EXPECT_TRUE(sale.ShouldGuide({}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("WeekendSaleTime", "x"), "");
    // From here one condition at a time is broken on a Saturday that would otherwise pass: first
    // the level, then the store switch.
    Role().SetTopestLevel(19);
    EXPECT_FALSE(sale.ShouldGuide({}));
    Role().SetTopestLevel(20);
    store.IsActive = false;
    EXPECT_FALSE(sale.ShouldGuide({}));
    store.IsActive = true;

    // Text that does not parse must not block the sale for good. The window then replaces it with
    // the coming Monday, the 12th.
    engine::PlayerPrefs::SetString("WeekendSaleTime", "not a tick count");
    EXPECT_TRUE(sale.ShouldGuide({})) << "a damaged end counts as none";
    auto& fresh = OpenTemplate<game::UIWeekendSaleWindowLogic>("UI-WeekendSaleWindow");
    EXPECT_EQ(fresh.dateTime, Ticks(2026, 1, 12));
    EXPECT_EQ(engine::PlayerPrefs::GetString("WeekendSaleTime"), std::to_string(Ticks(2026, 1, 12)));
}

TEST_F(OffersTest, BuyingTheWeekendSaleKeepsItsEnd) {
    StartStore();
    SetNow(2026, 1, 4, 23); // Sunday 23:00
    std::vector<bool> completed;
    auto data = std::make_shared<game::LogicData>();
    data->actionBool = [&completed](bool done) { completed.push_back(done); };
    auto& window = OpenTemplate<game::UIWeekendSaleWindowLogic>("UI-WeekendSaleWindow", data);
    // From Sunday 23:00 one hour is left until Monday 00:00.
    EXPECT_EQ(window.txtTime->text, "01:00:00");
    window.btnOk->Click();
    Sheet().OnBuyClick();
    Drain();
    // Buying stores that same Monday under a second key, which the icon bar uses to keep its
    // button hidden for the rest of the weekend.
    EXPECT_EQ(engine::PlayerPrefs::GetString("WeekendSaleTimeBuy"), std::to_string(Ticks(2026, 1, 5)));
    ASSERT_NE(lastPaySuccess, nullptr);
    // The guide is completed when the reward window closes, and the offer window closes along with
    // it.
    lastPaySuccess->OnClose(true);
    EXPECT_EQ(completed, std::vector<bool>{true});
    EXPECT_EQ(Count("close UI-WeekendSaleWindow"), 1);
}

TEST_F(OffersTest, TheLevelClearCountdownRunsThreeHoursAndRestartsAfterAPurchase) {
    StartStore(OfferGoods());
    SetNow(2026, 2, 2, 12);
    // Builds the window from bare objects instead of a template. The time label has to be attached
    // before Load, because loading writes the countdown into it.
    auto open = [this] {
        engine::SceneObject* object = engine::SceneObject::Create("LevelClear");
        auto data = std::make_shared<game::LogicData>();
        data->uiName = "LevelClear";
        engine::SceneObject* time = engine::SceneObject::Create("Time");
        time->SetParent(object);
        auto* logic = object->AddComponent<game::UILevelClearWindowLogic>();
        logic->txtTime = time->AddComponent<engine::Text>();
        logic->uiName = "LevelClear";
        logic->Load(data);
        return logic;
    };
    EXPECT_EQ(open()->txtTime->text, "03:00:00");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowLevelClear"), 1);
    SetNow(2026, 2, 2, 13, 20, 5);
    // The first opening at 12:00 stored 15:00 as the end, and 13:20:05 leaves 01:39:55. A restart
    // would show three full hours.
    EXPECT_EQ(open()->txtTime->text, "01:39:55") << "the stored end holds";
    SetNow(2026, 2, 2, 16);
    game::UILevelClearWindowLogic* late = open();
    EXPECT_EQ(late->txtTime->text, "00:00:00");
    // The offer can still be bought at zero. The purchase sets ShowLevelClear to 0, and that makes
    // the next opening start a new countdown instead of showing the old end.
    late->OnBuy();
    Sheet().OnBuyClick();
    Drain();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowLevelClear", -1), 0);
    EXPECT_EQ(open()->txtTime->text, "03:00:00") << "a new countdown";
}

// Our own template of the level-clear window: the countdown by what is stored, its texts, and the
// close that the scripted player's one-window rule takes.
TEST_F(OffersTest, TheLevelClearTemplateStartsOrResumesItsCountdownAndClosesOnItsButton) {
    StartStore(OfferGoods());
    struct Case {
        const char* name;
        int show;         ///< stored "ShowLevelClear"; -1 none
        std::int64_t end; ///< stored "LevelClearEndTime"; 0 none
        const char* countdown;
        std::int64_t storedEnd; ///< "LevelClearEndTime" afterwards
    };
    const std::int64_t now = Ticks(2026, 3, 1, 9);
    // The LL suffix matters: 3600 times 10,000,000 is 36,000,000,000, too large for a 32-bit int.
    const std::int64_t hour = 3600LL * 10'000'000;
    // A new end of now plus three hours is written when nothing is stored, after a purchase or
    // when the stored end is damaged. Otherwise the stored end stays, even when it has run out. At
    // 26 hours the text shows 26 - 24 = 2 hours.
    const Case cases[] = {
        {"nothing stored: a new three-hour countdown", -1, 0, "03:00:00", now + 3 * hour},
        {"a running countdown resumes", 1, now + hour + hour / 2, "01:30:00", now + hour + hour / 2},
        {"a countdown that ran out shows zero", 1, now - hour, "00:00:00", now - hour},
        {"a bought one starts again", 0, now - hour, "03:00:00", now + 3 * hour},
        {"a damaged end starts again", 1, -1, "03:00:00", now + 3 * hour},
        {"more than a day left shows the hours of the day", 1, now + 26 * hour, "02:00:00", now + 26 * hour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        // The negative marker leaves the key unset, which differs from a stored 0 that stands for
        // a purchase.
        if (c.show >= 0) {
            engine::PlayerPrefs::SetInt("ShowLevelClear", c.show);
        }
        if (c.end > 0) {
            engine::PlayerPrefs::SetString("LevelClearEndTime", std::to_string(c.end));
        } else if (c.end < 0) {
            // A negative end in the table is a marker for damaged text and is not itself stored.
            engine::PlayerPrefs::SetString("LevelClearEndTime", "not ticks");
        }
        // The clock has to stand at 9:00 before the window opens, since loading compares it with
        // the stored end and computes a new one from it.
        SetNow(2026, 3, 1, 9);
        auto& window = OpenTemplate<game::UILevelClearWindowLogic>("UI-LevelClearWindow");
        EXPECT_EQ(window.txtTime->text, c.countdown);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowLevelClear"), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelClearEndTime"), std::to_string(c.storedEnd));
        EXPECT_EQ(window.txtMore->text, "200% More");
        // Stops the test if the goods entry is missing, because the next line follows the pointer.
        ASSERT_NE(PurchaseManager::Instance().GetGoodsById("levelclear"), nullptr);
        EXPECT_EQ(window.txtPrice->text, PurchaseManager::Instance().GetGoodsById("levelclear")->GetPrice());
        EXPECT_EQ(window.itemView->count->text, "300");
        ASSERT_NE(window.closeButton.Get(), nullptr);
        // The scripted player asks the window how to leave without paying. The control named must
        // be the close button's own object, since that is what the player will tap.
        const auto answer = window.PayingNothingAnswer();
        EXPECT_EQ(answer.kind, game::LogicBase::AnswerKind::Decline);
        EXPECT_EQ(answer.control, window.closeButton->gameObject()) << "a paying-nothing player declines";
        window.closeButton->Click();
        EXPECT_GE(Count("close UI-LevelClearWindow"), 1);
    }
}

// The failure window of a purchase over its shipped template: OK and the close control each answer
// the buy flow false once and close the window; a player who pays nothing taps the close control.
TEST_F(OffersTest, ThePayFailWindowAnswersTheBuyFlowFalseFromEitherControlAndCloses) {
    // Counts across both passes, because the log is not cleared between them: one close line is
    // expected after OK and two after the close control.
    int closes = 0;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "close");
        std::vector<bool> answers;
        auto data = std::make_shared<game::LogicData>();
        data->actionBool = [&answers](bool value) { answers.push_back(value); };
        auto& window = OpenTemplate<game::UIPayFailLogic>("UI-PayFail", data);
        ASSERT_NE(window.btnOk.Get(), nullptr);
        ASSERT_NE(window.closeButton.Get(), nullptr);
        const auto answer = window.PayingNothingAnswer();
        EXPECT_EQ(answer.kind, game::LogicBase::AnswerKind::Decline);
        EXPECT_EQ(answer.control, window.closeButton->gameObject());
        (ok ? window.btnOk : window.closeButton)->Click();
        // Comparing the whole list checks the value and the number of answers together, so a
        // second answer from the closing window would fail here.
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_EQ(Count("close UI-PayFail"), ++closes);
    }
}

} // namespace
