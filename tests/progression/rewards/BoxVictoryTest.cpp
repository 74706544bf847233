// The victory treasure box "UI-GetBox": its prize cycle, the single and doubled claims with the
// advertisement's failures, the flights, the rating window at the second box; and the level-list
// steps that open it on the map and preview the next box.
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Animator.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/LevelResources.h"
#include "progression/rewards/BoxOpenAction.h"
#include "progression/rewards/ShowBoxAction.h"
#include "progression/rewards/UIBoxVictoryLogic.h"
#include "tests/progression/ProgressionFixture.h"
#include "ui/map/GuideHandOvers.h"
#include "ui/map/LevelLoader.h"
#include "ui/map/LevelOperators.h"
#include "ui/windows/ResourceLoad.h"
#include "ui/windows/UISystemDialogs.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::progression::test {
namespace {

using engine::PlayerPrefs;

// Writes each grant as one line holding the source, the amount and the new total, so the tests can
// compare the order and the running totals as plain strings.
struct Recorder final : IGameAnalytics {
    std::vector<std::string>* lines;
    explicit Recorder(std::vector<std::string>* l) : lines(l) {}
    void SendCoinGet(std::string_view from, int count, int all) override {
        lines->push_back("coin_get " + std::string(from) + " " + std::to_string(count) + " " + std::to_string(all));
    }
    void SendToolGet(std::string_view from, int type, int count, int all) override {
        lines->push_back("tool_get " + std::string(from) + " " + std::to_string(type) + " " + std::to_string(count) +
                         " " + std::to_string(all));
    }
};

// Shared ground for the box tests. Grants leave three traces here: analytics lines, gold-changed
// posts and changed boosters. A test opens the window, lets its buttons wake, clicks, and then
// runs frames until the flights end and the window is gone.
struct BoxVictoryTest : ProgressionTest {
    std::vector<std::string> events;
    std::vector<int> posts;
    std::vector<LevelProps> props;
    ScopedEventConnection gold, prop;
    RoleComponent* role = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        Analytics::Install(std::make_unique<Recorder>(&events));
        ui::WindowNeighbours::RewardScript::Clear();
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        role = GameManager::Role();
        role->SetTopestLevel(9);
        // Any value but 2 will do for the other tests; the one for the rating window sets 2
        // itself.
        role->SetEncounterTreasure(1);
        // The event carries no payload, so every post adds the same number and the vector's length
        // is the count of posts.
        gold = EventBus::Instance().Register<>(Events::ID_GOLD_CHANGED,
                                               EventCallback<>::From([this] { posts.push_back(42); }));
        prop = EventBus::Instance().Register<LevelProps>(
            Events::ID_PROP_CHANGED,
            EventCallback<LevelProps>::From([this](const LevelProps& p) { props.push_back(p); }));
    }
    void TearDown() override {
        // Both callbacks capture the fixture, so they are disconnected before anything is torn
        // down.
        gold.Disconnect();
        prop.Disconnect();
        Analytics::Install(nullptr);
        ui::WindowNeighbours::RewardScript::Clear();
        ProgressionTest::TearDown();
    }
    UIBoxVictoryLogic* Box() { return Find<UIBoxVictoryLogic>(ui::WindowUIConfig::UI_BossVictory); }
    // The window is looked up two frames after the request. The result can be null, which is why
    // callers assert on it before using it.
    UIBoxVictoryLogic* OpenBox(std::function<void()> action = nullptr) {
        UIBoxVictoryLogic::OpenBox(std::move(action), false);
        Frames(2);
        return Box();
    }
    /// The buttons wake after 0.8 s.
    void Settle() { Frames(60); }
    /// The choice's 0.2 s, the flights, the 0.2 s before closing.
    void FlyOut() { Frames(60 * 4); }
    // None falls to the default and reads the gold, so a coin prize and a booster prize can be
    // measured by the same call.
    int Stock(LevelProps p) const {
        switch (p) {
        case LevelProps::Bomb: return role->BoomCount();
        case LevelProps::Nectar: return role->PaintCount();
        case LevelProps::Laser: return role->HLaserCount();
        case LevelProps::Rocket: return role->VLaserCount();
        default: return role->GoldAmount();
        }
    }
};

// In these rows a booster comes where the count leaves 2 when divided by 3, and coins otherwise.
// Counts 2 and 20, eighteen apart, both give the bomb. No button is clicked, so the growth in
// stock comes from opening alone.
TEST_F(BoxVictoryTest, ThePrizeFollowsTheBoxCountAndIsGrantedOnLoad) {
    const struct {
        int boxcount;
        LevelProps prize; // None: 10 coins
    } cases[] = {
        {0, LevelProps::None},  {1, LevelProps::None},    {2, LevelProps::Bomb},    {5, LevelProps::Rocket},
        {8, LevelProps::Bomb},  {11, LevelProps::Nectar}, {14, LevelProps::Rocket}, {17, LevelProps::Laser},
        {20, LevelProps::Bomb}, {21, LevelProps::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("boxcount " + std::to_string(c.boxcount));
        PlayerPrefs::SetInt("boxcount", c.boxcount);
        PlayerPrefs::SetInt("OpenBoxLevel", 23);
        // Must be read before the window opens, since the prize is already added when OpenBox
        // returns.
        const int before = Stock(c.prize);
        auto* box = OpenBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Stock(c.prize), before + (c.prize == LevelProps::None ? 10 : 1));
        EXPECT_EQ(box->_levelProps, c.prize);
        // A booster prize leaves the coin amount at -1, not 0.
        EXPECT_EQ(box->coinCoin, c.prize == LevelProps::None ? 10 : -1);
        EXPECT_EQ(box->propCountTex->text, c.prize == LevelProps::None ? "x10" : "x1");
        EXPECT_EQ(PlayerPrefs::GetInt("boxcount", -1), c.boxcount + 1);
        EXPECT_EQ(PlayerPrefs::GetInt("OpenBoxLevel", -1), 0) << "the hand-over goes with the grant";
        EXPECT_EQ(box->animator->playingState, engine::Animator::StringToHash("UI_TresureChestGet_New"));
        // Closed without a claim, so that the next row opens a fresh window with its own count.
        Manager().CloseWindow(ui::WindowUIConfig::UI_BossVictory);
        Frames(2);
    }
}

// The doubled prize is two separate grants of 10, one on load and one at the choice. The analytics
// therefore show 10 twice, with totals 10 and 20 above the start.
TEST_F(BoxVictoryTest, DoubledCoinsAddTenOnLoadAndTenAtTheChoiceThenTenCoinsFly) {
    const int gold0 = role->GoldAmount();
    int done = 0;
    auto* box = OpenBox([&done] { ++done; });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(role->GoldAmount(), gold0 + 10);
    // This click comes too early on purpose and must leave no trace; the same button is clicked
    // again after the wait.
    box->doubleButton->Click();
    EXPECT_FALSE(box->_getDouble) << "the buttons wake after 0.8 s";
    Settle();
    EXPECT_TRUE(box->boxPropImage->gameObject()->activeSelf()) << "the prize rose at 0.9 s";
    // The advertisement's outcome is queued before the click that asks for it.
    ui::WindowNeighbours::RewardScript::Push(true);
    box->doubleButton->Click();
    EXPECT_EQ(box->progressTex->text, "6");
    EXPECT_FALSE(box->singleButton->interactable);
    Frames(2);
    EXPECT_EQ(role->GoldAmount(), gold0 + 20);
    EXPECT_EQ(box->propCountTex->text, "x20");
    EXPECT_EQ(box->animator->GetInteger("GetDouble"), 2);
    // A coin prize also posts a changed booster, with None as its value, and does so once.
    EXPECT_EQ(props, std::vector<LevelProps>{LevelProps::None});
    EXPECT_EQ(ui::WindowNeighbours::RewardScript::Requests().back(), "VictoryBox rid_9");
    // With the two frames above, 15 have passed since the click, enough for the 0.2 s delay, and
    // the coins are still in the air.
    Frames(13);
    int flying = 0;
    for (const auto& child : box->gameObject()->children()) {
        // The flying coins are copies that share the template's name, so the template itself has
        // to be left out of the count.
        flying += child->name() == box->jinbi->name() && child.get() != box->jinbi.Get() ? 1 : 0;
    }
    EXPECT_EQ(flying, 10);
    FlyOut();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(posts, std::vector<int>{42}) << "once the last coin landed";
    EXPECT_EQ(events, (std::vector<std::string>{"coin_get treasure_1x 10 " + std::to_string(gold0 + 10),
                                                "coin_get treasure_2x 10 " + std::to_string(gold0 + 20)}));
}

// Three failures in a row. The first only toasts, the second is offline and only toasts, and the
// third is online with earlier failures behind it, so it grants the second bomb.
TEST_F(BoxVictoryTest, TheAdvertisementsFailuresToastUntilASecondOneOnlineDoubles) {
    PlayerPrefs::SetInt("boxcount", 2); // a bomb
    auto* box = OpenBox();
    ASSERT_NE(box, nullptr);
    Settle();
    // Read after the load, so it already includes the single bomb; any growth from here is the
    // doubling.
    const int bombs = role->BoomCount();
    // First failure: a toast, the buttons back, the prize stays single.
    box->doubleButton->Click();
    Frames(2);
    EXPECT_TRUE(Manager().isShowToast);
    EXPECT_TRUE(box->singleButton->interactable);
    EXPECT_EQ(role->BoomCount(), bombs);
    // Offline, a later failure still only toasts.
    engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
    box->doubleButton->Click();
    Frames(2);
    EXPECT_EQ(role->BoomCount(), bombs);
    // The offline failure is counted even though it grants nothing.
    EXPECT_EQ(box->_netErrorCount, 2);
    EXPECT_TRUE(box->doubleButton->interactable);
    // Online again, the next failure doubles anyway.
    engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    box->doubleButton->Click();
    Frames(2);
    EXPECT_EQ(role->BoomCount(), bombs + 1);
    EXPECT_EQ(box->propCountTex->text, "x2");
    Frames(20);
    int icons = 0;
    // Inactive children are skipped, so just the icons in flight are counted.
    for (const auto& child : box->skillParent->children()) {
        icons += child->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(icons, 2) << "two icons fly for a doubled booster";
    FlyOut();
    EXPECT_EQ(Box(), nullptr);
}

// For a purchaser the single and double buttons are hidden and one button replaces both. It takes
// the single path: the animator gets 1, where a doubled claim sets 2, and the label stays at x10.
TEST_F(BoxVictoryTest, APayingPlayerSeesOneButtonThatClaimsSingle) {
    GuideComponent::IsPurchased(true);
    auto* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->oneButton->gameObject()->activeSelf());
    EXPECT_FALSE(box->singleButton->gameObject()->activeSelf());
    EXPECT_FALSE(box->doubleButton->gameObject()->activeSelf());
    EXPECT_EQ(box->PayingNothingAnswer().control, box->oneButton->gameObject());
    Settle();
    // Taken after the load's 10 coins, so an unchanged amount at the end proves that the click
    // grants nothing.
    const int gold = role->GoldAmount();
    box->oneButton->Click();
    EXPECT_EQ(box->animator->GetInteger("GetDouble"), 1);
    EXPECT_EQ(box->propCountTex->text, "x10");
    FlyOut();
    EXPECT_EQ(role->GoldAmount(), gold) << "nothing more than the load's grant";
    EXPECT_EQ(Box(), nullptr);
}

// With an encounter count of 2, closing the box opens the rating window instead of running the
// continuation. The callback given to OpenBox is passed along and must run exactly once, after the
// rating is answered.
TEST_F(BoxVictoryTest, TheSecondBoxEverEndsInTheRatingWindowWhichCarriesTheContinuation) {
    role->SetEncounterTreasure(2);
    int done = 0;
    auto* box = OpenBox([&done] { ++done; });
    ASSERT_NE(box, nullptr);
    Settle();
    box->singleButton->Click();
    FlyOut();
    EXPECT_EQ(Box(), nullptr);
    auto* mark = Find<ui::UIMarkGameDialogLogic>(ui::WindowUIConfig::UI_MarkGameDialog);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(done, 0) << "the guide goes on only when the rating window calls back";
    mark->MarkGame();
    Frames(2);
    EXPECT_EQ(done, 1);
}

/// The box steps over the shipped level map, with boxes at level numbers 14, 24 and 34.
struct BoxGuideActionsTest : BoxVictoryTest {
    // Collects the result each guide sequence reports at its end; while it is empty, the sequence
    // is still running.
    std::vector<bool> ends;
    void SetUp() override {
        BoxVictoryTest::SetUp();
        // These settings are static and outlive the test, so TearDown has to put them back.
        ExperimentModule::isLevelIndexModify = false;
        ExperimentModule::NewTreasureFreq = 10;
        LevelResources::Assets().SetLevels(std::vector<Level>(40));
    }
    /// Registered once the map stands, as the map's earlier steps would have let it settle.
    void RegisterSteps() {
        auto& guides = GuideManager::Instance();
        // Opening the box is registered ahead of the preview, the order in which the two are
        // expected to run.
        guides.RegisterGuideAction(GuideTrigger::LEVEL_LIST, std::make_shared<BoxOpenAction>());
        guides.RegisterGuideAction(GuideTrigger::LEVEL_LIST, std::make_shared<ShowBoxAction>());
    }
    void TearDown() override {
        // Restored before the base tear-down, so that later tests do not see boxes ten levels
        // apart.
        ExperimentModule::isLevelIndexModify = true;
        ExperimentModule::NewTreasureFreq = 5;
        BoxVictoryTest::TearDown();
    }
    ui::LevelLoader* OpenMap(int top) {
        // The top level is set before the map is created, because the build reads the player's
        // progress.
        role->SetTopestLevel(top);
        ui::ResourceLoad::Instance().Instantiate("LevelMap");
        Frames(3);
        return ui::LevelLoader::Current();
    }
    void Trigger() {
        GuideManager::Instance().TriggerGuide(GuideTrigger::LEVEL_LIST, [this](bool ok) { ends.push_back(ok); });
    }
};

// Walks the whole chain: the map's build reads the stored box level, the box icon flies off, the
// window opens and clears the stored value, and after the claim the list scrolls to the next box
// and back under a lock. Stored levels are indices, so 23 is level 24 and the next box, 23 + 10 =
// 33, is level 34.
TEST_F(BoxGuideActionsTest, AWonBoxFliesOffOpensTheBoxThenPreviewsTheNextBoxLevel) {
    PlayerPrefs::SetInt("OpenBoxLevel", 23);
    RegisterSteps();
    EXPECT_FALSE(GuideManager::Instance().ShouldGuide(GuideTrigger::LEVEL_LIST)) << "the map's build arms the steps";
    // The overlay holds the sequence back while the map is built, so the steps can be inspected
    // before Trigger starts them.
    GuideManager::Instance().AddOverLayer(GuideTrigger::LEVEL_LIST); // the map waits with its sequence
    ui::LevelLoader* map = OpenMap(24);
    ASSERT_NE(map, nullptr);
    Frames(10);
    GuideManager::Instance().RemoveOverLayer(GuideTrigger::LEVEL_LIST);
    EXPECT_EQ(ui::BoxOpenAction::openBoxLevel, 23);
    EXPECT_EQ(ui::BoxOpenAction::nextOpenBoxLevel, 33);
    ui::NewLevelOperator* station = ui::BoxOpenAction::LevelOperator.Get();
    ASSERT_NE(station, nullptr) << "the map set the won box's station";
    Trigger();
    Frames(2);
    EXPECT_NE(station->BoxIconFlyTemp(), nullptr) << "the box flies off";
    EXPECT_EQ(Box(), nullptr) << "the box window waits for the flight";
    // The stored level is cleared by the window's grant and not at take-off, so a box that was won
    // but not yet granted can still be opened later.
    EXPECT_EQ(PlayerPrefs::GetInt("OpenBoxLevel", -1), 23) << "a kill during the flight keeps the box";
    Frames(75);
    auto* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(station->BoxIconFlyTemp(), nullptr) << "the box window removed the flying copy";
    EXPECT_EQ(PlayerPrefs::GetInt("OpenBoxLevel", -1), 0);
    // Still set while the box window is open; it drops once the preview has begun.
    EXPECT_TRUE(*ShowBoxAction::isShow);
    Settle();
    box->singleButton->Click();
    // Stops on the very frame the window disappears, because the preview's timing is measured from
    // there. A fixed wait such as FlyOut could run into the preview, and the limit of 600 keeps a
    // window that never closes from hanging the test.
    for (int frame = 0; frame < 600 && Box() != nullptr; ++frame) {
        Frames(1);
    }
    ASSERT_EQ(Box(), nullptr);
    // The preview: to index 33 over 0.5 s, hold 1.5 s, back over 0.5 s, then the lock goes.
    Frames(1);
    EXPECT_FALSE(*ShowBoxAction::isShow);
    EXPECT_TRUE(Manager().isLock);
    // The preview lasts 0.5 + 1.5 + 0.5 = 2.5 s. After two seconds the lock must still hold, and
    // one second more takes it past the end.
    Frames(60 * 2);
    EXPECT_TRUE(Manager().isLock) << "still holding on the next box";
    EXPECT_TRUE(ends.empty());
    Frames(60);
    EXPECT_FALSE(Manager().isLock);
    EXPECT_EQ(ends, std::vector<bool>{false}) << "the sequence ran out after the preview";

    // The next build reads the cleared hand-over: both steps stay idle.
    map->LoadLevelList();
    Frames(5);
    EXPECT_EQ(ui::BoxOpenAction::openBoxLevel, 0);
    EXPECT_FALSE(GuideManager::Instance().ShouldGuide(GuideTrigger::LEVEL_LIST));
}

// The next box would be at index 33 + 10 = 43, beyond the 40 levels, so the next level becomes 0
// and the preview is never armed.
TEST_F(BoxGuideActionsTest, WithoutABoxLevelLeftTheBoxOpensAndNothingIsPreviewed) {
    PlayerPrefs::SetInt("OpenBoxLevel", 33); // level 34's box: no box level above it in 40
    // No map is opened here, so the data is set by hand from the stored level, which must be
    // written first.
    ui::BoxOpenAction::SetData(40);
    EXPECT_EQ(ui::BoxOpenAction::nextOpenBoxLevel, 0);
    RegisterSteps();
    Trigger();
    Frames(2);
    auto* box = Box();
    ASSERT_NE(box, nullptr) << "without the map's station the box opens at once";
    EXPECT_FALSE(*ShowBoxAction::isShow);
    Settle();
    box->singleButton->Click();
    FlyOut();
    // The sequence still reports its end exactly once, with the same result as when a preview ran.
    EXPECT_EQ(ends, std::vector<bool>{false}) << "the sequence ran out after the box";
    EXPECT_FALSE(Manager().isLock);
}

} // namespace
} // namespace game::progression::test
