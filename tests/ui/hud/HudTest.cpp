// The in-level bars: the score counter's steps, the star flight's templates and its wait for the
// word queue, the encouragement words, the booster gauges, counts and presses.
#include "../windows/SoundFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "ui/hud/AnimateText.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/hud/TopUIComponent.h"
#include "ui/hud/WordsController.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/windows/WindowUIManager.h"

#include <string>

namespace game::ui::test {
namespace {

// Gives the tests a hub with fresh game data, so scores and stars from one test do not reach the
// next. The hub has to be created before the role and the data are fetched from it.
struct HudTest : SoundTest {
    RoleComponent* role = nullptr;

    void SetUp() override {
        SoundTest::SetUp();
        GameManager::CreateHub();
        role = GameManager::Role();
        GameManager::GameData().Reset();
    }
    static engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
        engine::SceneObject* child = engine::SceneObject::Create(name);
        child->SetParent(parent);
        return child;
    }
    /// A booster button with its count badge ("Text", "IconAdd") and its button.
    SkillButton* MakeButton(engine::SceneObject* parent, const std::string& name) {
        engine::SceneObject* object = Child(parent, name);
        // The object stays inactive while it is put together, so its components start up only once
        // the counter, its children and _SkillCounter are in place. Under an inactive parent that
        // start waits until the parent is switched on as well.
        object->SetActive(false);
        object->AddComponent<engine::Button>();
        auto* button = object->AddComponent<SkillButton>();
        engine::SceneObject* counter = Child(object, "Counter");
        Child(counter, "Text")->AddComponent<engine::Text>();
        Child(counter, "IconAdd");
        button->_SkillCounter = counter;
        object->SetActive(true);
        return button;
    }
    void SetState(GameState state) { GameManager::Instance()->State = state; }
};

TEST_F(HudTest, ScoreCounterStepsAndDropsAtOnce) {
    engine::SceneObject* object = engine::SceneObject::Create("Score");
    auto* label = object->AddComponent<engine::Text>();
    auto* score = object->AddComponent<AnimateText>();
    GameData& data = GameManager::GameData();

    data.Scores = 250;
    EventBus::Instance().PostEvent<>(Events::ID_SCORE_CHANGED);
    // From 0 to 250 the step is 10, so exactly 25 updates reach the target. The test calls
    // UpdateScore itself and does not depend on frame timing.
    EXPECT_EQ(score->AnimateStep(), 10);
    for (int frame = 1; frame <= 25; ++frame) {
        score->UpdateScore();
        ASSERT_EQ(score->CurrentScores(), 10 * frame);
    }
    EXPECT_EQ(label->text, "250");
    EXPECT_FALSE(score->ShouldInvalidate()); // reached: the label is no longer rewritten

    data.Scores = 150; // below the shown value: written at once
    EventBus::Instance().PostEvent<>(Events::ID_SCORE_CHANGED);
    EXPECT_EQ(label->text, "150");
    score->UpdateScore();
    EXPECT_EQ(score->CurrentScores(), 150);

    // The step grows by powers of ten: 0 to 999 moves by 10, 0 to 1000 by 100. It can exceed the
    // distance left, as from 4990 to 5200, where 210 remain and the step is 500; the counter must
    // then stop at the target and not run past it.
    const struct {
        int current, target, step;
    } steps[] = {{4990, 5200, 500}, {0, 1000, 100}, {0, 999, 10}, {0, 99, 1}, {100, 199, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(AnimateText::StepFor(s.current, s.target), s.step) << s.current << " -> " << s.target;
    }
    data.Scores = 1234567;
    EventBus::Instance().PostEvent<>(Events::ID_SCORE_CHANGED);
    // The loop ends on equality, so the counter has to land on the target exactly. The cap of 5000
    // makes a counter that never arrives fail the label check below and not hang the test.
    for (int i = 0; i < 5000 && score->CurrentScores() != 1234567; ++i) {
        score->UpdateScore();
    }
    EXPECT_EQ(label->text, "1,234,567");
}

TEST_F(HudTest, StarTemplatesFollowTheNewStarCount) {
    // The number of new stars decides, not the totals: 0 to 1 and 2 to 3 both start at template 0,
    // while 0 to 2 and 1 to 3 both start at 1.
    EXPECT_EQ(TopUIComponent::FirstTemplate(0, 1), 0);
    EXPECT_EQ(TopUIComponent::FirstTemplate(2, 3), 0);
    EXPECT_EQ(TopUIComponent::FirstTemplate(0, 2), 1); // two new stars use templates 1 and 2
    EXPECT_EQ(TopUIComponent::FirstTemplate(1, 3), 1);
    EXPECT_EQ(TopUIComponent::FirstTemplate(0, 3), 0);
}

TEST_F(HudTest, AFlightWaitsForTheWordQueueAndAGoneBarIsNotCalled) {
    engine::SceneObject* top = engine::SceneObject::Create("TopBar");
    auto* bar = top->AddComponent<TopUIComponent>();
    engine::SceneObject* stage = engine::SceneObject::Create("Words");
    auto* words = stage->AddComponent<WordsController>();
    SetState(GameState::STARTED);
    GameData& data = GameManager::GameData();
    data.Scores = 1 << 20; // above every threshold
    // Pretends that a word is on screen, which is what holds the flight back. The flag is static
    // and outlives the objects here; LoopMessage clears it again at the end of the test.
    WordsController::isShowMessage = true;

    bar->starState = FlyStarState::Fly;
    EventBus::Instance().PostEvent<>(Events::ID_SCORE_CHANGED);
    // The bar takes over the new star count at once, although the flight for those stars has yet
    // to start.
    EXPECT_EQ(bar->OldStar(), data.Stars);
    Frames(1);
    // Instead of starting its routine, the bar has left a callback for the end of the word queue.
    EXPECT_TRUE(WordsController::HasOnMessageEnd());
    EXPECT_FALSE(bar->StarRoutineRunning());

    // The bar goes (a retry or home) before the queue drains: the deferred flight is dropped.
    engine::Object::DestroyImmediate(top);
    // With nothing queued, this call ends the messages and uses up the callback. The bar is
    // already destroyed, so the callback must not touch it, and the checks from here on read only
    // static state.
    words->LoopMessage();
    EXPECT_FALSE(*WordsController::isShowMessage);
    EXPECT_FALSE(WordsController::HasOnMessageEnd());
}

TEST_F(HudTest, InterceptMovesOnlyTheFillAndNotFlyLightsAtOnce) {
    engine::SceneObject* top = engine::SceneObject::Create("TopBar");
    auto* bar = top->AddComponent<TopUIComponent>();
    GameManager::GameData().Scores = 1 << 20;
    bar->starState = FlyStarState::Intercept;
    // The score is above every threshold, yet Intercept leaves the star count at 0, so these stars
    // still count as new for a later update.
    bar->UpdateRatingStar();
    EXPECT_EQ(bar->OldStar(), 0);
    bar->starState = FlyStarState::NotFly;
    // With the same score, NotFly takes all three stars in one call and starts no routine.
    bar->UpdateRatingStar();
    EXPECT_EQ(bar->OldStar(), 3);
    EXPECT_FALSE(bar->StarRoutineRunning());
}

TEST_F(HudTest, EncouragementWordsRiseAndResetOnRead) {
    // A falling value of -1 means no drop is reported at all, and a word of -1 means none is
    // earned. The better of the two results wins: 12 hits earn word 3 and 3 falling do not lower
    // it, while 5 hits earn nothing and 20 falling raise that to 5. The other rows sit around the
    // limits, such as 6 and 7 hits or 10 and 11 falling.
    const struct {
        int hits, falling, word;
    } shots[] = {{12, 3, 3}, {5, 20, 5}, {5, -1, -1}, {19, -1, 5}, {16, -1, 4}, {7, -1, 2}, {6, -1, -1},
                 {0, 6, 2},  {0, 7, 3},  {0, 10, 3},  {0, 11, 4},  {0, 15, 4},  {0, 16, 5}};
    for (const auto& s : shots) {
        WordsController::InspireEliminate(s.hits);
        if (s.falling >= 0) {
            WordsController::InspireDrop(s.falling);
        }
        EXPECT_EQ(WordsController::InspireCommand(), s.word) << s.hits << " hit, " << s.falling << " falling";
        // Reading the word also clears it. The state is static, so without that reset one shot's
        // word would carry over into the next row.
        EXPECT_EQ(WordsController::InspireCommand(), -1);
    }
}

TEST_F(HudTest, ChargedBoostersShowOneAfterAnotherWithTheirRings) {
    engine::SceneObject* stage = engine::SceneObject::Create("Stage");
    auto* words = stage->AddComponent<WordsController>();
    SetState(GameState::STARTED);
    int bombRings = 0;
    int rocketRings = 0;
    // These two listeners capture local counters by reference and are disconnected by hand at the
    // end of the test. The scoped connection below lets go by itself, before the flag it captures
    // goes out of scope.
    auto bomb = EventBus::Instance().Register<>(Events::ID_PLAY_BMOB_RING, EventCallback<>::From([&] { ++bombRings; }));
    auto rocket =
        EventBus::Instance().Register<>(Events::ID_PLAY_ROCKET_RING, EventCallback<>::From([&] { ++rocketRings; }));
    bool drained = false;
    ScopedEventConnection drain =
        EventBus::Instance().Register<>(Events::ID_MESSAGE_END, EventCallback<>::From([&] { drained = true; }));

    // The bomb's effect starts at once and the other commands wait behind it. The word in the
    // middle must take no time of its own, or the rocket would come too late for the frame counts
    // below.
    EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, WordsController::COMMAND_BOOM);
    EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, WordsController::COMMAND_GREAT); // shows nothing
    EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, WordsController::COMMAND_ROCKET);
    EXPECT_TRUE(*WordsController::isShowMessage);
    Frames(90); // 1.5 s
    EXPECT_EQ(bombRings, 0);
    Frames(12); // past 1.6 s: the bomb's ring, the rocket's effect starts
    EXPECT_EQ(bombRings, 1);
    EXPECT_EQ(rocketRings, 0);
    EXPECT_FALSE(drained);
    // That makes 202 frames, about 3.37 s at 60 frames a second, just past the two effects of 1.6
    // s each. The queue reports its end only after the last of them.
    Frames(100);
    EXPECT_EQ(rocketRings, 1);
    EXPECT_TRUE(drained);
    EXPECT_FALSE(*WordsController::isShowMessage);
    (void)words;
    bomb.Disconnect();
    rocket.Disconnect();
}

TEST_F(HudTest, GaugesFillAtTwentyDropsAndAtSevenShots) {
    engine::SceneObject* object = engine::SceneObject::Create("BottomBar");
    // The bar is kept inactive until its buttons and gauges are assigned, so it does not start up
    // with empty fields.
    object->SetActive(false);
    auto* bottom = object->AddComponent<BottomUIComponent>();
    bottom->_SkillBmob = MakeButton(object, "Bomb");
    bottom->_SkillVLaser = MakeButton(object, "Rocket");
    bottom->_BmobAmount = Child(object, "BombAmount")->AddComponent<AnimateProgress>();
    bottom->_RocketAmount = Child(object, "RocketAmount")->AddComponent<AnimateProgress>();
    object->SetActive(true);
    role->CurrentLevel = 5;

    // The first row is one short of both limits, 20 drops and 7 shots, and the second meets them
    // exactly. The last row returns to zero to show that a full gauge empties again and the bomb's
    // badge comes back.
    const struct {
        int bomb, rocket;
        bool bombFull, rocketFull;
    } cases[] = {{19, 6, false, false}, {20, 7, true, true}, {0, 0, false, false}};
    for (const auto& c : cases) {
        EventBus::Instance().PostEvent<int>(Events::ID_BMOB_AMOUNT, c.bomb);
        EventBus::Instance().PostEvent<int>(Events::ID_ROCKET_AMOUNT, c.rocket);
        EXPECT_EQ(bottom->BombFull(), c.bombFull) << c.bomb;
        EXPECT_EQ(bottom->RocketFull(), c.rocketFull) << c.rocket;
        // A charged booster's badge gives way to the charge.
        EXPECT_EQ(bottom->_SkillBmob->_SkillCounter->activeSelf(), !c.bombFull);
    }
}

TEST_F(HudTest, SkillCountShowsInfinityAndThePlusWhenEmpty) {
    engine::SceneObject* parent = engine::SceneObject::Create("Row");
    SkillButton* button = MakeButton(parent, "Nectar");
    // The largest 32-bit integer marks an unlimited supply and is shown as a sign, not as a
    // number.
    button->SetSkillCount(2147483647);
    EXPECT_EQ(button->CountText()->text, "∞");
    EXPECT_FALSE(button->IconAdd()->activeSelf());
    button->SetSkillCount(0);
    EXPECT_TRUE(button->IconAdd()->activeSelf());
    EXPECT_FALSE(button->CountText()->gameObject()->activeSelf());
    // Coming after zero, this also checks that the number, hidden while the booster was empty, is
    // shown again.
    button->SetSkillCount(3);
    EXPECT_EQ(button->CountText()->text, "3");
    EXPECT_TRUE(button->CountText()->gameObject()->activeSelf());
}

TEST_F(HudTest, AnAvailableBoosterArmsAndAnEmptyOneOpensNothingWithoutAReadyShooter) {
    engine::SceneObject* object = engine::SceneObject::Create("BottomBar");
    object->SetActive(false);
    auto* bottom = object->AddComponent<BottomUIComponent>();
    bottom->_SkillBmob = MakeButton(object, "Bomb");
    object->SetActive(true);
    std::vector<ShooterMode> armed;
    auto listener = EventBus::Instance().Register<ShooterMode>(
        Events::ID_SKILL_EVENT, EventCallback<ShooterMode>::From([&](const ShooterMode& m) { armed.push_back(m); }));

    // One bomb is in stock before the press in PAUSE, so the state alone is what keeps that press
    // from arming.
    role->SetBoomCount(1);
    SetState(GameState::PAUSE);
    bottom->ClickBomb(); // only in STARTED
    EXPECT_TRUE(armed.empty());
    SetState(GameState::STARTED);
    bottom->ClickBomb();
    // One event from two presses: the press in PAUSE was dropped, not saved up for later.
    EXPECT_EQ(armed, std::vector<ShooterMode>{ShooterMode::Bomb});

    // Empty, and no shooter ready (a shot under way or no play): no buy window.
    role->SetBoomCount(0);
    // Both counts are brought to zero, so the press finds the booster empty whichever of them is
    // read.
    role->tempBlombCount = 0;
    bottom->ClickBomb();
    // The list still holds the earlier event, so an unchanged size of 1 means the empty booster
    // armed nothing.
    EXPECT_EQ(armed.size(), 1u);
    EXPECT_FALSE(WindowUIManager::Instance().IsShow("UI_BuyProp"));
    // A window that failed to open would not be showing either, so the console is checked as well
    // for any mention of it.
    EXPECT_FALSE(console.Contains("UI_BuyProp"));
    listener.Disconnect();
}

} // namespace
} // namespace game::ui::test
