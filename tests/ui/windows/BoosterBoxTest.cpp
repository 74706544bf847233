// The booster box over a template of its own (the shipped "UI-GetBox" carries the victory treasure
// box): the booster drawn, the single and the
// doubled reward, the advertisement's late answers, the skip, and the second box's rating window.
#include "SoundFixture.h"
#include "engine/io/Addressables.h"
#include "engine/media/PlayableDirector.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/field/board/FieldRandom.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "ui/UiServices.h"
#include "ui/windows/UIBossVictoryLogic.h"
#include "ui/windows/UISystemDialogs.h"
#include "ui/windows/WindowNeighbours.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

using Booster = UIBossVictoryLogic::Booster;

// The fixture opens the booster box for a player whose CurrentLevel is 9, whose topmost level is
// 10 and who meets the first treasure box. It records each LevelProps posted under ID_PROP_CHANGED
// in posts, so a test can check both the stock in role and the notices that went with it.
struct BoosterBoxTest : SoundTest {
    RoleComponent* role = nullptr;
    std::vector<LevelProps> posts;
    ScopedEventConnection propChanged;

    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        engine::Addressables::OverrideLayout("UI-GetBox",
                                             std::string(BUBBLE_TEST_FIXTURES) + "/ui/UI-GetBox-Booster.json");
        GameManager::CreateHub();
        role = GameManager::Role();
        ASSERT_NE(role, nullptr);
        role->CurrentLevel = 9;
        role->SetTopestLevel(10);
        role->SetEncounterTreasure(1);
        GameManager::GameData().Reset();
        WindowNeighbours::RewardScript::Clear();
        engine::Network::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The callback captures this, so the connection must be cut while the fixture still lives.
        // TearDown does that after its last frames, which keeps posts valid for notices sent
        // during the closing.
        propChanged = EventBus::Instance().Register<LevelProps>(
            Events::ID_PROP_CHANGED,
            EventCallback<LevelProps>::From([this](const LevelProps& p) { posts.push_back(p); }));
    }
    void TearDown() override {
        Frames(240); // the opening's real-time delays and the closing routine run out
        propChanged.Disconnect();
        UiServices::Get().Clear();
        WindowNeighbours::RewardScript::Clear();
        SoundTest::TearDown();
    }
    WindowUIManager& Manager() { return WindowUIManager::Instance(); }
    // The arguments say what is unlocked while the role stores locks, so each value is negated:
    // Unlock(true, false, false, false) leaves the bomb as the sole unlocked booster.
    void Unlock(bool bomb, bool nectar, bool laser, bool rocket) {
        role->SetBoomLock(!bomb);
        role->SetPaintLock(!nectar);
        role->SetHLaserLock(!laser);
        role->SetVLaserLock(!rocket);
    }
    // The result is null when the window did not open or lacks the logic, so callers assert on it
    // before use. The action travels in the window's data and may stay empty.
    UIBossVictoryLogic* Open(std::function<void()> action = nullptr) {
        auto data = std::make_shared<UIBossVictoryData>();
        data->action = std::move(action);
        Manager().OpenWindow(WindowUIConfig::UI_BossVictory, data);
        Frames(2);
        auto it = Manager().windows.find(WindowUIConfig::UI_BossVictory);
        // Uses find and a check of the stored entry, so a missing window and an emptied one both
        // give null instead of a failing lookup.
        return it != Manager().windows.end() && it->second ? it->second->GetComponent<UIBossVictoryLogic>() : nullptr;
    }
    // Rocket takes the default branch, so a new Booster value would read the rocket stock until it
    // gets a case of its own.
    int Stock(Booster b) const {
        switch (b) {
        case Booster::Bomb: return role->BoomCount();
        case Booster::Nectar: return role->PaintCount();
        case Booster::Laser: return role->HLaserCount();
        default: return role->VLaserCount();
        }
    }
};

// Draws again and again on one open box instead of reopening it, changing the locks between cases.
// The "none" row pins the fallback: with four locks set, the draw still yields a bomb.
TEST_F(BoosterBoxTest, TheBoxHoldsOneUnlockedBoosterAndABombWhenNoneIs) {
    auto* box = Open();
    ASSERT_NE(box, nullptr);
    const struct {
        const char* name;
        bool bomb, nectar, laser, rocket;
        std::set<Booster> expected;
    } cases[] = {
        {"all unlocked", true, true, true, true, {Booster::Bomb, Booster::Nectar, Booster::Laser, Booster::Rocket}},
        {"bomb only", true, false, false, false, {Booster::Bomb}},
        {"none", false, false, false, false, {Booster::Bomb}},
        {"laser and rocket", false, false, true, true, {Booster::Laser, Booster::Rocket}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unlock(c.bomb, c.nectar, c.laser, c.rocket);
        // A fixed seed makes the 200 draws of a case repeatable. The set must equal the expected
        // one exactly, so a locked booster that turns up fails the test, and so does an unlocked
        // one that is not drawn in 200 tries.
        FieldRandom::Seed(7);
        std::set<Booster> seen;
        for (int draw = 0; draw < 200; ++draw) {
            box->IncreateProp();
            // The four enable flags act as one choice, so their sum must stay 1 after a redraw. A
            // flag left over from the previous draw would make it 2.
            EXPECT_EQ(box->bombEnable + box->paintEnable + box->hLaserEnable + box->vLaserEnable, 1);
            seen.insert(box->Chosen());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(BoosterBoxTest, TheDoubledRewardAddsTwoWithTwoPostsAndBlocksTheSingleOneWhileItWaits) {
    // With a single booster unlocked the random draw has one outcome, so the test can name the
    // bomb without seeding.
    Unlock(true, false, false, false);
    int closed = 0;
    auto* box = Open([&closed] { ++closed; });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Chosen(), Booster::Bomb);
    const int before = role->BoomCount();
    // The answer is queued before the click that asks for it and arrives in a later frame. That
    // gap is what lets the next lines press the other button while the request is pending.
    WindowNeighbours::RewardScript::Push(true);
    box->_ClaimButton->Click();
    box->_NoThanksTarget->Click(); // pending: waits
    EXPECT_EQ(role->BoomCount(), before);
    Frames(2);
    EXPECT_EQ(role->BoomCount(), before + 2);
    // The doubled reward is posted as two single bombs, not as one post for two, so a listener
    // that counts posts stays in step with the stock.
    EXPECT_EQ(posts, (std::vector<LevelProps>{LevelProps::Bomb, LevelProps::Bomb}));
    EXPECT_EQ(WindowNeighbours::RewardScript::Requests(), (std::vector<std::string>{"VictoryBox rid_10"}));
    // Both buttons are pressed again after the payment, and the count is read once more after the
    // closing frames: neither a late click nor the close itself may pay again.
    box->_NoThanksTarget->Click();
    box->_ClaimButton->Click();
    EXPECT_EQ(role->BoomCount(), before + 2) << "the offer is over";
    Frames(120);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_BossVictory));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(role->BoomCount(), before + 2);
}

TEST_F(BoosterBoxTest, TheSingleRewardAddsOneAndTheFirstFailedAdLeavesBothChoices) {
    Unlock(false, true, false, false);
    auto* box = Open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Chosen(), Booster::Nectar);
    // The first failure adds one to netErrorCount and pays nothing. The claim button stays usable,
    // and the single reward can still be taken.
    WindowNeighbours::RewardScript::Push(false);
    box->_ClaimButton->Click();
    Frames(2);
    EXPECT_EQ(box->netErrorCount, 1);
    EXPECT_TRUE(box->_ClaimButton->interactable);
    EXPECT_EQ(role->PaintCount(), 0);
    // Two clicks in a row stand for a double tap: one nectar and one post must result.
    box->_NoThanksTarget->Click();
    box->_NoThanksTarget->Click();
    EXPECT_EQ(role->PaintCount(), 1);
    EXPECT_EQ(posts, (std::vector<LevelProps>{LevelProps::Nectar}));
}

TEST_F(BoosterBoxTest, AnAdResultAfterTheWindowUnloadedGrantsNothing) {
    Unlock(true, false, false, false);
    auto* box = Open();
    ASSERT_NE(box, nullptr);
    // The window is closed between the request and its answer. The queued success then arrives
    // during the 60 frames, when there is no offer left to pay out.
    WindowNeighbours::RewardScript::Push(true);
    box->_ClaimButton->Click();
    Manager().CloseWindow(WindowUIConfig::UI_BossVictory);
    Frames(60);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_BossVictory));
    EXPECT_EQ(role->BoomCount(), 0);
    EXPECT_TRUE(posts.empty());
}

TEST_F(BoosterBoxTest, SkipJumpsToTheOpeningsEndAndHidesItself) {
    auto* box = Open();
    ASSERT_NE(box, nullptr);
    engine::PlayableDirector* timeline = nullptr;
    // The opening's timeline sits on the direct child named "root". The pointer stays null if the
    // layout lacks that child or its director, which the assertion below catches.
    for (const auto& child : box->gameObject()->children()) {
        if (child->name() == "root") {
            timeline = child->GetComponent<engine::PlayableDirector>();
        }
    }
    ASSERT_NE(timeline, nullptr);
    // Shows that the opening is still near its start, so the jump checked below comes from the
    // skip button and not from time that passed.
    EXPECT_LT(timeline->time, 1.0);
    box->skipBtn->Click();
    // Skip lands 0.01 s before the end, not on it: an opening of 3 s would stand at 2.99.
    EXPECT_DOUBLE_EQ(timeline->time, timeline->duration - 0.01);
    EXPECT_FALSE(box->skipBtn->gameObject()->activeSelf());
}

TEST_F(BoosterBoxTest, ThePlayersSecondBoxEndsInTheRatingWindowWhoseClosingRunsTheAction) {
    // Replaces the 1 from SetUp before the window opens. With 2, closing the box leads on to the
    // rating window.
    role->SetEncounterTreasure(2);
    int closed = 0;
    auto* box = Open([&closed] { ++closed; });
    ASSERT_NE(box, nullptr);
    box->_NoThanksTarget->Click();
    Frames(120);
    EXPECT_FALSE(Manager().IsShow(WindowUIConfig::UI_BossVictory));
    ASSERT_TRUE(Manager().IsShow(WindowUIConfig::UI_MarkGameDialog));
    // The box is closed but its action has not run: it was handed on to the rating window, and the
    // click on sendBtn below runs it once.
    EXPECT_EQ(closed, 0);
    auto* rating = Manager().windows.at(WindowUIConfig::UI_MarkGameDialog)->GetComponent<UIMarkGameDialogLogic>();
    ASSERT_NE(rating, nullptr);
    rating->sendBtn->Click();
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace game::ui::test
