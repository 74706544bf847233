// The booster guides in the play: the nectar and laser buttons spotlit at the start of their
// levels and free for the rest of the play, and the first bomb and rocket charges explained.
#include "GuidePlay.h"
#include "engine/core/Application.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/guides/GuideComponent.h"
#include "game/foundation/guides/SkillGuide.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/IGameAnalytics.h"
#include "game/foundation/hub/Locale.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "tutorials/inlevel/BoosterChargeGuides.h"
#include "tutorials/inlevel/GuideScreen.h"
#include "tutorials/inlevel/SkillGuide.h"
#include "tutorials/scheduler/LevelGuideData.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/windows/WindowUIConfig.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

using tutorials::BombGuideAction;
using tutorials::RocketGuideAction;
using tutorials::SkillGuideOverlay;
using State = BubbleShooter::ShooterState;

// The helpers look the play and its overlay up afresh on each call, because a tap, a retry or a
// removal can take the overlay away between two steps of a test.
struct BoosterGuides : GuidePlayTest {
    /// Nineteen still levels. `boss` makes level index 13 a boss level.
    void Levels(bool boss = false) {
        // Level indices run from 0 to 18 here, so index 18, where the laser is guided, is the last
        // one and a smaller catalogue would not hold it.
        std::vector<Level> levels = StillLevels(19);
        if (boss) {
            levels[13].levelMode = LevelMode::BEAT_BOSS;
        }
        Catalogue(std::move(levels));
    }
    /// The level index's play, with the bottom bar shown as it is from the fourth level on.
    play::Session& OpenLevel(int index) {
        // The current and the topmost level are both set before the play opens, so that the play
        // and its bottom bar start from the same index.
        GameManager::Role()->CurrentLevel = index;
        GameManager::Role()->SetTopestLevel(index);
        return OpenPlay();
    }
    // Gives null when there is no play, no interface parent or no child named after the template,
    // so a test can poll it from StepUntil before the play has built anything.
    static SkillGuideOverlay* Overlay() {
        play::Session* session = Current();
        engine::SceneObject* parent = session != nullptr ? session->UIParent() : nullptr;
        engine::SceneObject* found = parent != nullptr ? parent->FindChild(SkillGuideOverlay::Template) : nullptr;
        return found != nullptr ? found->GetComponent<SkillGuideOverlay>() : nullptr;
    }
    // Needs a standing overlay, since Overlay() is dereferenced without a check; the tests wait
    // for it or assert it first.
    static engine::SceneObject* Part(const char* path) {
        return tutorials::GuideScreen::Find(*Overlay()->gameObject(), path);
    }
    static bool Guiding(GuideTrigger trigger) { return GuideManager::Instance().Guiding(trigger); }
    static ShooterMode Mode(play::Session& session) { return session.Shooter()->shootModeStateMachine->CurrentMode(); }
    /// The play at rest: its level-start guides done and the shooter ready.
    bool Ready(play::Session& session) {
        // Cannot come true while a level-start guide waits for its tap, because PLAY_LEVEL stays
        // guided until then. Tests that want the overlay up wait for the shooter's state alone.
        return StepUntil(
            [&session] { return !Guiding(GuideTrigger::PLAY_LEVEL) && session.Shooter()->State == State::PREPARED; });
    }
    /// The spot, the hand and the tap area stand on the booster's button.
    static void ExpectOnButton(LevelProps prop, float handScaleX) {
        // The button's position is in the scene's own units. The spot's centre is kept in another
        // unit, hence the PhysicSize2Dimension conversion below, while the tap area is compared
        // with the position as it is.
        const engine::Vector3 button = ui::BottomUIComponent::Current()->GetSkillPosition(prop);
        const std::shared_ptr<engine::Material> spot =
            Overlay()->gameObject()->GetComponent<engine::RawImage>()->material;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later lines still run.
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->GetInt(tutorials::LevelGuideData::Radius), 130) << "the template's own radius";
        const engine::Vector4 centre = *spot->GetVector(tutorials::LevelGuideData::Center);
        EXPECT_NEAR(centre.x, BubbleScreen::PhysicSize2Dimension(button.x), 0.01f);
        EXPECT_NEAR(centre.y, BubbleScreen::PhysicSize2Dimension(button.y), 0.01f);
        const engine::SceneObject* tap = Part(SkillGuideOverlay::ButtonPath);
        EXPECT_TRUE(tap->activeSelf());
        const engine::Vector3 at = *tutorials::GuideScreen::WorldOf(*tap);
        EXPECT_NEAR(at.x, button.x, 0.01f);
        EXPECT_NEAR(at.y, button.y, 0.01f);
        // A negative x scale mirrors the hand without changing its size: the laser and the rocket
        // expect -1.5, the nectar and the bomb 1.5.
        EXPECT_EQ(Part(SkillGuideOverlay::PicturePath)->localScale, (engine::Vector3{handScaleX, 1.5f, 1.5f}));
        // What a player sees there: the tap area drawn and topmost on the button, in the veil's clear
        // circle, with the hand drawn beside it.
        const engine::TapVisibility seen = engine::Visibility::OfControl(*tap);
        ASSERT_TRUE(seen.Visible()) << seen.Why();
        const engine::Vector2 shown = ScreenOf(button);
        const std::optional<engine::Spotlight> circle = DrawnSpotlight();
        ASSERT_TRUE(circle.has_value());
        EXPECT_NEAR(circle->centerX, shown.x, 2);
        EXPECT_NEAR(circle->centerY, shown.y, 2);
        // Measures from the point where the tap area can be tapped to the button's place on the
        // screen. A point 30 across and 40 down from the button is 50 away, so it passes only if
        // the drawn circle's radius is above 50.
        EXPECT_LT(std::hypot(seen.point.x - shown.x, seen.point.y - shown.y), circle->radius) << "a tap in the circle";
        const auto* hand = Part(SkillGuideOverlay::PicturePath)->GetComponent<engine::Image>();
        EXPECT_GT(engine::Visibility::DrawnAlpha(*hand), 0.0f) << "the hand is drawn";
        for (const char* path : {SkillGuideOverlay::PicturePath, SkillGuideOverlay::MessagePath}) {
            if (!Part(path)->activeInHierarchy()) {
                continue; // the charge guides show no message
            }
            const std::optional<engine::Rect> drawn = DrawnRect(*Part(path));
            ASSERT_TRUE(drawn.has_value()) << path;
            EXPECT_TRUE(OnScreen(*drawn)) << path;
        }
    }
    // Clicks the component directly, without a screen position, so it works even on a covered
    // button. That a player could reach the button is what ExpectOnButton checks.
    static void Tap() { Part(SkillGuideOverlay::ButtonPath)->GetComponent<engine::Button>()->Click(); }
};

// Both boosters share one scene: the nectar's case opens a play and the laser's goes on from it by
// a retry at another index, so anything the first case leaves behind would show in the second.
TEST_F(BoosterGuides, NectarAndLaserAreSpotlitOnTheirLevelsAndFreeForThePlayAfterTheTap) {
    Levels();
    // `type` is the SkillGuideType expected while the overlay shows: 1 for the nectar and 2 for
    // the laser. The tests further down expect 0 where no such guide was shown.
    struct Case {
        int index;
        ShooterMode mode;
        LevelProps prop;
        const char* which;
        const char* textKey;
        float handScaleX;
        int type;
    };
    const Case cases[] = {
        {13, ShooterMode::Nectar, LevelProps::Nectar, "tool_rainbow", "PlaygroundPromptSkillNectarUnlock", 1.5f, 1},
        {18, ShooterMode::Laser, LevelProps::Laser, "tool_lightning", "PlaygroundPromptSkillLaserUnlock", -1.5f, 2},
    };
    // With no stock at all, arming the booster can only come from the guide's free use and not
    // from a charge the player owned.
    GameManager::Role()->SetPaintCount(0);
    GameManager::Role()->SetHLaserCount(0);
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        // The events are compared as a whole list below, so those of the case before must go
        // first.
        events.clear();
        // std::exchange hands back the old value and stores false: the first pass reads true and
        // opens a play, the second reads false and retries.
        if (std::exchange(first, false)) {
            OpenLevel(c.index);
        } else {
            GameManager::Role()->CurrentLevel = c.index;
            Current()->Retry();
        }
        // Taken after the branch, so that it refers to the play now open and not to one from
        // before the retry.
        play::Session& session = *Current();
        ASSERT_TRUE(StepUntil([] { return Overlay() != nullptr; }));
        EXPECT_EQ(game::SkillGuide::SkillGuideType, c.type);
        EXPECT_EQ(events, (std::vector<GuideEvent>{{"tutorial_start", c.which, c.index, -1}}));
        ui::SkillButton* button = ui::BottomUIComponent::Current()->GetSkillButton(c.prop);
        // While the booster is free the button shows its infinite mark in place of the counter;
        // the counter is expected back after the tap.
        EXPECT_TRUE(button->infinite->activeSelf());
        EXPECT_FALSE(button->_SkillCounter->activeSelf());
        const std::string text = Part(SkillGuideOverlay::TextPath)->GetComponent<engine::Text>()->text;
        std::string wanted = Locale::GetProperty(c.textKey);
        // The shown text carries its own colour code in place of the six letters of "yellow". The
        // locale text must contain that word, since replace() throws when find() returns npos.
        wanted.replace(wanted.find("yellow"), 6, "#00b304");
        EXPECT_EQ(text, wanted);
        EXPECT_TRUE(Part(SkillGuideOverlay::MessagePath)->activeSelf());
        // The overlay can stand before the shooter is ready, and a tap counts only in PREPARED, so
        // the state is waited for separately.
        ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == State::PREPARED; }));
        ExpectOnButton(c.prop, c.handScaleX);

        // A tap while the shooter is busy is ignored; the overlay waits.
        session.Shooter()->State = State::PRODUCT;
        Tap();
        Tick();
        EXPECT_NE(Overlay(), nullptr);
        EXPECT_TRUE(Guiding(GuideTrigger::PLAY_LEVEL));
        // The busy state was only written into the field, so writing PREPARED back is enough for
        // the same button to accept the next tap.
        session.Shooter()->State = State::PREPARED;
        Tap();
        Tick();
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_FALSE(Guiding(GuideTrigger::PLAY_LEVEL));
        EXPECT_TRUE(button->_SkillCounter->activeSelf());
        const auto ends = Named("tutorial_end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].which, c.which);
        EXPECT_GE(ends[0].duration, 0);
        // The overlay is gone one tick after the tap, but the mode may change some frames later,
        // so it is polled.
        ASSERT_TRUE(StepUntil([&] { return Mode(session) == c.mode; })) << "the tap arms the booster";
        // RainbowGuide() goes with the nectar and HLaserGuide() with the laser, the same pairing
        // as PaintCount() and HLaserCount() below.
        EXPECT_TRUE(c.mode == ShooterMode::Nectar ? GuideComponent::RainbowGuide() : GuideComponent::HLaserGuide());

        // Spent from a count of 0 it costs nothing, and its button arms it again.
        EventBus::Instance().PostEvent<LevelProps>(Events::ID_COST_PROP, c.prop);
        // The cost is posted a second time so that the count is also checked beyond the first free
        // use.
        EventBus::Instance().PostEvent<LevelProps>(Events::ID_COST_PROP, c.prop);
        EXPECT_EQ(
            c.mode == ShooterMode::Nectar ? GameManager::Role()->PaintCount() : GameManager::Role()->HLaserCount(), 0);
        ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == State::PREPARED; }));
        session.OnCancel();
        // Waits for the mode and the state together, so that the button is pressed again with the
        // bubble shot back and the shooter at rest.
        ASSERT_TRUE(StepUntil(
            [&] { return Mode(session) == ShooterMode::Bubble && session.Shooter()->State == State::PREPARED; }));
        c.mode == ShooterMode::Nectar ? ui::BottomUIComponent::Current()->ClickRainbow()
                                      : ui::BottomUIComponent::Current()->ClickHLaser();
        ASSERT_TRUE(StepUntil([&] { return Mode(session) == c.mode; }));
        // A booster without stock offers its purchase when pressed, so a closed buy window shows
        // that this press was treated as free.
        EXPECT_FALSE(ui::WindowUIManager::Instance().IsShow(ui::WindowUIConfig::UI_BuySkillDialog));
        ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == State::PREPARED; }));
        session.OnCancel();
        // Puts the play back on the bubble shot before the next case retries it; this is tidying,
        // so its result is not asserted.
        StepUntil([&] { return Mode(session) == ShooterMode::Bubble; });
    }
}

// Adds a screen shape to the fixture, so the same placement checks run once for each entry of
// ScreenShapes.
struct NectarSpotlightOnScreens : BoosterGuides, ::testing::WithParamInterface<ScreenShape> {};

TEST_P(NectarSpotlightOnScreens, TheClearCircleTheHandAndTheTapAreaStandOnTheButtonAndTheTextOnScreen) {
    // The shape is set before the play opens, so the play and its bottom bar are built on that
    // screen.
    UseScreen(GetParam());
    Levels();
    play::Session& session = OpenLevel(13);
    ASSERT_TRUE(StepUntil([] { return Overlay() != nullptr; }));
    ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == State::PREPARED; }));
    ExpectOnButton(LevelProps::Nectar, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NectarSpotlightOnScreens, ::testing::ValuesIn(ScreenShapes), ShapeName);

// No play is opened here. The answer depends on the guide's booster, the role's current level and
// the shared level mode, and each row sets these directly.
TEST_F(BoosterGuides, OnlyTheNectarAndLaserLevelsWantTheirGuideAndNeverOnABossLevel) {
    Levels();
    struct Case {
        ShooterMode mode;
        int level;
        LevelMode levelMode;
        bool wanted;
    };
    // The refused rows lie close to the accepted ones: the index just below the nectar's, each
    // booster on the other's level, and the right level in boss mode. The bomb and the rocket are
    // refused even on the levels where other tests show their charge guides.
    const Case cases[] = {
        {ShooterMode::Nectar, 13, LevelMode::BUBBLE_EMIT, true},
        {ShooterMode::Nectar, 13, LevelMode::BEAT_BOSS, false},
        {ShooterMode::Nectar, 12, LevelMode::BUBBLE_EMIT, false},
        {ShooterMode::Nectar, 18, LevelMode::BUBBLE_EMIT, false},
        {ShooterMode::Laser, 18, LevelMode::BUBBLE_EMIT, true},
        {ShooterMode::Laser, 18, LevelMode::BEAT_BOSS, false},
        {ShooterMode::Laser, 13, LevelMode::BUBBLE_EMIT, false},
        {ShooterMode::Bomb, 3, LevelMode::BUBBLE_EMIT, false},
        {ShooterMode::Rocket, 10, LevelMode::BUBBLE_EMIT, false},
    };
    for (const Case& c : cases) {
        GameManager::Role()->CurrentLevel = c.level;
        GameManager::GameData().LevelMode = c.levelMode;
        tutorials::SkillGuide guide(c.mode);
        EXPECT_EQ(guide.ShouldGuide({}), c.wanted) << static_cast<int>(c.mode) << " on " << c.level;
    }
    // The level mode is shared game data and not part of the guide, so it is set back whatever the
    // last row left in it.
    GameManager::GameData().LevelMode = LevelMode::BUBBLE_EMIT;
}

TEST_F(BoosterGuides, ABossLevelThirteenShowsNoNectarGuide) {
    Levels(true);
    play::Session& session = OpenLevel(13);
    // Part of the check itself: a nectar guide waiting for its tap would keep Ready() from ever
    // coming true.
    ASSERT_TRUE(Ready(session));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(game::SkillGuide::SkillGuideType, 0) << "the nectar keeps its price";
    EXPECT_TRUE(events.empty());
}

TEST_F(BoosterGuides, ABoosterOtherThanNectarOrLaserIsRefusedAndNoParentCompletesFalse) {
    Levels();
    // Index 5 has no booster guide at its start, so an overlay found later could only come from
    // the calls below.
    play::Session& session = OpenLevel(5);
    ASSERT_TRUE(Ready(session));
    const GuideArgs withParent{engine::Handle<engine::SceneObject>(session.UIParent())};
    for (ShooterMode mode : {ShooterMode::Bomb, ShooterMode::Rocket}) {
        tutorials::SkillGuide guide(mode);
        // Caught by hand instead of with EXPECT_THROW so that the message can be compared too;
        // ADD_FAILURE covers a call that returns normally.
        try {
            guide.StartGuide([](bool) {}, withParent);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "UnSupport mode");
        }
    }
    EXPECT_EQ(Overlay(), nullptr);
    tutorials::SkillGuide nectar(ShooterMode::Nectar);
    // Two ways of having no parent: an empty argument list, and a list whose handle points at
    // nothing.
    for (const GuideArgs& args : {GuideArgs{}, GuideArgs{engine::Handle<engine::SceneObject>()}}) {
        std::vector<bool> results;
        nectar.StartGuide([&results](bool ok) { results.push_back(ok); }, args);
        // Comparing the whole list shows that the callback ran exactly once, and within
        // StartGuide, since no frame is stepped in between.
        EXPECT_EQ(results, std::vector<bool>{false});
    }
    EXPECT_EQ(game::SkillGuide::SkillGuideType, 0) << "nothing was shown";
}

TEST_F(BoosterGuides, TheChargeGuidesWantExactlyTheirBoosterAndAFullCount) {
    Levels();
    play::Session& session = OpenLevel(3);
    ASSERT_TRUE(Ready(session));
    const std::any parent = engine::Handle<engine::SceneObject>(session.UIParent());
    int hidden = 0;
    // The callback refers to a local counter, so the connection must not outlive this test; the
    // scoped connection ends it with the test.
    ScopedEventConnection tips =
        EventBus::Instance().Register<>(Events::HIDE_TIPS, EventCallback<>::From([&hidden] { ++hidden; }));
    BombGuideAction bomb;
    RocketGuideAction rocket;
    struct Case {
        const char* name;
        IGuideAction* guide;
        GuideArgs args;
        bool wanted;
    };
    // A guide accepts exactly three elements: its own booster, an int count that is full (7 for
    // the rocket, 20 for the bomb) and the parent. std::any does not convert between types, so a
    // 64-bit 20 is refused although its value fits. The rocket's row for a bomb uses 20, well
    // above 7, so only the booster can be the reason for its refusal.
    const Case cases[] = {
        {"rocket at 7", &rocket, {LevelProps::Rocket, 7, parent}, true},
        {"rocket at 6", &rocket, {LevelProps::Rocket, 6, parent}, false},
        {"rocket, two elements", &rocket, {LevelProps::Rocket, 7}, false},
        {"rocket, four elements", &rocket, {LevelProps::Rocket, 7, parent, parent}, false},
        {"rocket, a text count", &rocket, {LevelProps::Rocket, std::string("7"), parent}, false},
        {"rocket for a bomb", &rocket, {LevelProps::Bomb, 20, parent}, false},
        {"bomb at 20", &bomb, {LevelProps::Bomb, 20, parent}, true},
        {"bomb at 19", &bomb, {LevelProps::Bomb, 19, parent}, false},
        {"bomb, a 64-bit count", &bomb, {LevelProps::Bomb, std::int64_t{20}, parent}, false},
        {"bomb for a rocket", &bomb, {LevelProps::Rocket, 20, parent}, false},
        {"bomb, none", &bomb, {}, false},
    };
    // Both flags are static and make ShouldGuide refuse when set, so they are cleared here
    // whatever opening the level left in them.
    GuideComponent::firstGuideBombCollected = false;
    GuideComponent::firstGuideRocketCollected = false;
    int wantedBombs = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.guide->ShouldGuide(c.args), c.wanted) << c.name;
        // The condition groups as (bomb's guide and wanted) ? 1 : 0. Only the row "bomb at 20"
        // meets it, so the tip must have been hidden exactly once.
        wantedBombs += c.guide == &bomb && c.wanted ? 1 : 0;
    }
    EXPECT_EQ(hidden, wantedBombs) << "only the bomb's yes hides the bar's tip";
    // Each runs once a play.
    GuideComponent::firstGuideBombCollected = true;
    GuideComponent::firstGuideRocketCollected = true;
    // These arguments were accepted in the table above, so only the flag can refuse them now.
    EXPECT_FALSE(bomb.ShouldGuide({LevelProps::Bomb, 20, parent}));
    EXPECT_FALSE(rocket.ShouldGuide({LevelProps::Rocket, 7, parent}));
}

TEST_F(BoosterGuides, TheFirstBombChargeOfLevelFourDropsTheAimAndItsTapArmsTheBomb) {
    Levels();
    play::Session& session = OpenLevel(3);
    ASSERT_TRUE(Ready(session));
    EXPECT_FALSE(GuideComponent::firstGuideBombCollected) << "level index 3 keeps its bomb guide";
    GameManager::Role()->BmobEnable = true;
    // Starts as true so that the check below also fails if the event is never posted.
    bool overlayAtHide = true;
    ScopedEventConnection tips = EventBus::Instance().Register<>(
        Events::HIDE_TIPS, EventCallback<>::From([&overlayAtHide] { overlayAtHide = Overlay() != nullptr; }));
    // Cleared so that the message looked for below can only come from this guide's start.
    console.Clear();
    session.Shooter()->State = State::TRACK; // the player is aiming
    // The full charge of 20 starts the guide within this call, so the overlay is asserted without
    // stepping a frame.
    session.BombFillAmount(20);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(overlayAtHide) << "the tip goes before the overlay shows";
    // The log names the state found at the start, TRACK, while the shooter itself has already been
    // put back to PREPARED by the time the call returns.
    EXPECT_TRUE(console.Contains("StartGuide 当前炮台状态 ： TRACK"));
    EXPECT_EQ(session.Shooter()->State, State::PREPARED);
    EXPECT_TRUE(session.Shooter()->Points().empty()) << "the aim track is cleared";
    EXPECT_TRUE(Guiding(GuideTrigger::PROP_COLLECTED));
    EXPECT_FALSE(ui::WindowUIManager::Instance().isLock);
    EXPECT_FALSE(Part(SkillGuideOverlay::MessagePath)->activeSelf()) << "no text for a charge";
    EXPECT_EQ(events, (std::vector<GuideEvent>{{"tutorial_start", "tool_bomb_charge", 3, -1}}));
    ExpectOnButton(LevelProps::Bomb, 1.5f);

    Tap();
    Tick();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Guiding(GuideTrigger::PROP_COLLECTED));
    // The bomb's flag is set by way of the tap, whereas the rocket's is set as soon as its overlay
    // shows. A bomb overlay lost before its tap can therefore come again in the same play.
    EXPECT_TRUE(GuideComponent::firstGuideBombCollected);
    ASSERT_EQ(Named("tutorial_end").size(), 1u);
    EXPECT_EQ(Named("tutorial_end")[0].which, "tool_bomb_charge");
    EXPECT_TRUE(StepUntil([&session] { return Mode(session) == ShooterMode::Bomb; }));

    // The next charge of the play goes without it.
    ASSERT_TRUE(StepUntil([&session] { return session.Shooter()->State == State::PREPARED; }));
    session.OnCancel();
    StepUntil([&session] { return Mode(session) == ShooterMode::Bubble; });
    // The collected count goes back to 0 so that the same fill of 20 can be made again; only the
    // flag then keeps the guide away.
    GameManager::Role()->tempBlombCount = 0;
    session.BombFillAmount(20);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Guiding(GuideTrigger::PROP_COLLECTED));
    EXPECT_EQ(Named("tutorial_start").size(), 1u);
}

TEST_F(BoosterGuides, ARocketTapOutsideReadyCompletesButOnlyATapWhenReadyArmsIt) {
    Levels();
    play::Session& session = OpenLevel(10);
    ASSERT_TRUE(Ready(session));
    std::vector<bool> ends;
    // Triggers the guide directly instead of filling the charge, so that the test's own callback
    // records each completion.
    GuideManager::Instance().TriggerGuide(
        GuideTrigger::PROP_COLLECTED, [&ends](bool ok) { ends.push_back(ok); },
        {LevelProps::Rocket, 7, engine::Handle<engine::SceneObject>(session.UIParent())});
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(GuideComponent::firstGuideRocketCollected) << "set as the overlay shows";
    EXPECT_EQ(events, (std::vector<GuideEvent>{{"tutorial_start", "tool_rocket_charge", 10, -1}}));
    ExpectOnButton(LevelProps::Rocket, -1.5f);

    session.Shooter()->State = State::PRODUCT;
    Tap();
    Tick();
    EXPECT_EQ(ends, std::vector<bool>{true}) << "the tap completes the guide";
    EXPECT_FALSE(Guiding(GuideTrigger::PROP_COLLECTED));
    EXPECT_NE(Overlay(), nullptr) << "but the overlay stays";
    // The end event belongs to the closing of the overlay and not to the guide's completion, so
    // none has been sent yet.
    EXPECT_TRUE(Named("tutorial_end").empty());
    EXPECT_EQ(Mode(session), ShooterMode::Bubble);
    // A second tap in the same busy state asks for another completion; the list of ends below must
    // still hold only one.
    Tap();
    Tick();

    session.Shooter()->State = State::PREPARED;
    Tap();
    Tick();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(ends, std::vector<bool>{true}) << "the repeated completions are ignored";
    ASSERT_EQ(Named("tutorial_end").size(), 1u);
    EXPECT_EQ(Named("tutorial_end")[0].which, "tool_rocket_charge");
    EXPECT_TRUE(StepUntil([&session] { return Mode(session) == ShooterMode::Rocket; }));
    RocketGuideAction again;
    EXPECT_FALSE(again.ShouldGuide({LevelProps::Rocket, 7, engine::Handle<engine::SceneObject>(session.UIParent())}))
        << "once a play";
}

TEST_F(BoosterGuides, AnOverlayGoneBeforeItsTapCompletesFalseSoThePlayGoesOn) {
    Levels();
    // One level for each kind of overlay: the bomb's charge on 3, the rocket's on 10 and the
    // nectar's level start on 13.
    for (const int level : {3, 10, 13}) {
        SCOPED_TRACE(level);
        if (Current() == nullptr) {
            OpenLevel(level);
        } else {
            GameManager::Role()->CurrentLevel = level;
            Current()->Retry();
        }
        play::Session& session = *Current();
        std::vector<bool> ends;
        if (level == 13) {
            ASSERT_TRUE(StepUntil([] { return Overlay() != nullptr; }));
        } else {
            ASSERT_TRUE(Ready(session));
            const LevelProps prop = level == 3 ? LevelProps::Bomb : LevelProps::Rocket;
            // A count of 20 serves both charges, as it reaches the bomb's 20 and exceeds the
            // rocket's 7.
            GuideManager::Instance().TriggerGuide(GuideTrigger::PROP_COLLECTED,
                                                  [&ends](bool ok) { ends.push_back(ok); },
                                                  {prop, 20, engine::Handle<engine::SceneObject>(session.UIParent())});
            ASSERT_NE(Overlay(), nullptr);
        }
        // A board cleared behind the overlay takes it away with the play.
        ui::ResourceLoad::RemoveSceneObject(Overlay()->gameObject());
        Tick();
        EXPECT_FALSE(Guiding(GuideTrigger::PROP_COLLECTED));
        EXPECT_FALSE(Guiding(GuideTrigger::PLAY_LEVEL));
        // On level 13 the play starts the guide itself, so no callback of this test is there to
        // record its end.
        if (level != 13) {
            EXPECT_EQ(ends, std::vector<bool>{false});
        }
        // Only the bomb's flag is checked, because the rocket's is already set when its overlay
        // shows.
        EXPECT_FALSE(GuideComponent::firstGuideBombCollected && level == 3) << "a later charge may guide";
    }
}

TEST_F(BoosterGuides, WithoutAPlayTheChargeGuidesReleaseTheLockAndCompleteFalse) {
    Levels();
    BombGuideAction bomb;
    RocketGuideAction rocket;
    for (IGuideAction* guide : std::vector<IGuideAction*>{&bomb, &rocket}) {
        // The lock is taken here before each guide starts, so finding it released afterwards is
        // the guide's own doing.
        ui::WindowUIManager::Instance().Lock();
        std::vector<bool> results;
        // The list has the right length, but its last element is an empty std::any, so it holds no
        // parent; there is no open play either.
        guide->StartGuide([&results](bool ok) { results.push_back(ok); }, {LevelProps::Bomb, 20, std::any{}});
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_FALSE(ui::WindowUIManager::Instance().isLock);
    }
    // In a play, an argument list without the interface parent.
    play::Session& session = OpenLevel(3);
    ASSERT_TRUE(Ready(session));
    for (IGuideAction* guide : std::vector<IGuideAction*>{&bomb, &rocket}) {
        std::vector<bool> results;
        guide->StartGuide([&results](bool ok) { results.push_back(ok); }, {LevelProps::Bomb, 20});
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(Overlay(), nullptr);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(BoosterGuides, TheScriptedPlayerTapsTheSpotlitBooster) {
    Levels();
    OpenLevel(13);
    HeadlessPlayer player = Player();
    const HeadlessPlayer::Outcome outcome = player.Play(engine, 1, HeadlessPlayer::Continue::Stop);
    EXPECT_TRUE(outcome.Finished()) << outcome.error;
    // A finished play alone would not show how the overlay was passed, so the player's own log
    // line, the guide's flag and the single end event are checked as well.
    EXPECT_NE(out.str().find("  tutorial SkillGuide: tap the booster\n"), std::string::npos) << out.str();
    EXPECT_TRUE(GuideComponent::RainbowGuide());
    EXPECT_EQ(Named("tutorial_end").size(), 1u);
}

} // namespace
} // namespace game::app::test
