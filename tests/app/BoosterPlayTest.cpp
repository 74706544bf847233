/*
 * Takes the four boosters through plays stepped frame by frame without a player: armed by event,
 * fired through the input calls, bought through the window, and compared with the picture on their
 * buttons. The fixture's helpers read the session that each test stores from OpenPlay(), so that
 * assignment has to come before any of them is used. Most effects spread over frames, so the tests
 * step until a condition holds or a frame limit runs out, and then assert the condition. A victory
 * event sets a flag that ends these waits early and makes the teardown run longer.
 */
#include "PlayFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Art.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/BubbleProp.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/ISkillButton.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"
#include "runtime/core/Hooks.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/windows/UIBuySkillDialogLogic.h"
#include "ui/windows/WindowUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
constexpr int Y = 2; // yellow

using State = BubbleShooter::ShooterState;

struct BoosterPlay : PlayTest {
    // Null until the test stores its play here; Bubbles(), Mode() and ArmAndFire() use it without
    // a check.
    play::Session* session = nullptr;
    bool won = false;
    ScopedEventConnection victory;

    void SetUp() override {
        PlayTest::SetUp();
        // The callback writes into this fixture, so it must be disconnected before the fixture
        // goes; TearDown does so before the base class takes the scene down.
        victory = EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([this] { won = true; }));
    }
    void TearDown() override {
        // As the headless player does: a won play's closing presentation ends on delays, which
        // must run out before the scene goes.
        const int frames = static_cast<int>(HeadlessPlayer::EndOfPlaySeconds / HeadlessPlayer::FrameSeconds);
        // The condition on `won` skips the loop entirely for a play that was not won, so only won
        // plays pay for the extra frames.
        for (int i = 0; won && i < frames; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        victory.Disconnect();
        PlayTest::TearDown();
    }

    bool Ready() const {
        const GameManager* manager = GameManager::Instance();
        return manager != nullptr && manager->Running() && session->Shooter() != nullptr &&
               session->Shooter()->State == State::PREPARED;
    }
    /// Steps until the shooter is ready again (or the play is won), at most `frames` frames.
    bool StepUntilReady(int frames = 900) {
        // Returns at once if the shooter is ready already. After an action the caller must
        // therefore let the shooter leave PREPARED first, or the wait ends before the action has
        // begun.
        for (int i = 0; i < frames && !Ready() && !won; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        return Ready() || won;
    }
    int Bubbles() const {
        int count = 0;
        const BubbleTable& table = session->DataSet();
        // Cell ids run through the rows in steps of 11. A row of ten leaves its last id without a
        // bubble, which adds 0, so three full rows count 11 + 10 + 11 = 32.
        for (int id = 0; id < table.Count() * 11; ++id) {
            count += table.LiveBubble(id) != nullptr ? 1 : 0;
        }
        return count;
    }
    ShooterMode Mode() const { return session->Shooter()->shootModeStateMachine->CurrentMode(); }

    /// The booster button's post, then the drag and the release straight up, as a finger does.
    void ArmAndFire(ShooterMode mode) {
        EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, mode);
        // The post switches the mode before it returns, so no frame is stepped before this check.
        // A failed ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_EQ(Mode(), mode) << "the booster was not armed";
        ASSERT_TRUE(StepUntilReady()) << "the booster's entry never ended";
        BubbleShooter& shooter = *session->Shooter();
        const engine::Vector3 target = HeadlessPlayer::AimPoint(shooter, 0);
        const engine::Vector3 gun = shooter.gameObject()->position();
        // The press begins slightly above the gun and the drag then moves on to the target, with a
        // frame after each call so that the play can take up every step of the gesture.
        session->InputswitchDown(gun + engine::Vector3{0, 0.05f, 0});
        engine.Step(HeadlessPlayer::FrameSeconds);
        for (int i = 0; i < 2; ++i) {
            session->InputswitchMove(target);
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        session->InputswitchUp(target);
        // One frame after the release lets the shot begin before StepUntilReady() looks for
        // PREPARED again.
        engine.Step(HeadlessPlayer::FrameSeconds);
        ASSERT_TRUE(StepUntilReady()) << "the booster's shot never completed";
    }
};

TEST_F(BoosterPlay, TheBombRocketAndLaserEachBurstTheirCellsUntilTheLevelIsWon) {
    // Three full rows: the bomb opens the middle, the rocket clears what remains of the middle
    // column, and the laser on the ceiling row takes it, so everything below falls.
    Catalogue({MakeLevel(
        {{R, Y, R, Y, R, Y, R, Y, R, Y, R}, {Y, R, Y, R, Y, R, Y, R, Y, R}, {R, Y, R, Y, R, Y, R, Y, R, Y, R}},
        {Y, Y, Y, Y, Y}, 10)});
    // One charge of each, so every count must read 0 after its shot, and a booster that was not
    // paid for would show.
    RoleComponent& role = *GameManager::Role();
    role.SetBoomCount(1);
    role.SetVLaserCount(1);
    role.SetHLaserCount(1);
    session = &OpenPlay();
    ASSERT_TRUE(StepUntilReady()) << "the play never became ready for a shot";
    const int start = Bubbles();
    ASSERT_EQ(start, 32);

    ArmAndFire(ShooterMode::Bomb);
    const int afterBomb = Bubbles();
    EXPECT_LT(afterBomb, start) << "the bomb burst nothing";
    EXPECT_EQ(role.BoomCount(), 0);
    EXPECT_EQ(Mode(), ShooterMode::Bubble) << "a fired booster hands back to the bubble shot";
    // An early win would leave no board for the next booster, so the test stops here instead of
    // failing later for a misleading reason.
    ASSERT_FALSE(won);

    ArmAndFire(ShooterMode::Rocket);
    const int afterRocket = Bubbles();
    EXPECT_LT(afterRocket, afterBomb) << "the rocket burst nothing";
    EXPECT_EQ(role.VLaserCount(), 0);
    ASSERT_FALSE(won);

    ArmAndFire(ShooterMode::Laser);
    EXPECT_EQ(role.HLaserCount(), 0);
    // The bubbles cut loose by the laser need time to fall, so the victory may come well after the
    // shooter is ready again.
    for (int i = 0; i < 600 && !won; ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    EXPECT_TRUE(won) << Bubbles() << " bubbles left\n" << HeadlessPlayer::BoardText(session->DataSet(), false);
    // The default of -1 tells a key that was never stored from a stored count of 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(RoleComponent::KeyHLaserCount), -1), 0)
        << "the spent laser was not stored";
    EXPECT_TRUE(StoredRecord(0).has_value()) << "the won level's record was not saved";
}

TEST_F(BoosterPlay, APaintBubbleTakesItsDyeAndABoughtBoosterFliesBeforeItCounts) {
    constexpr int Paint = 8;
    Catalogue({MakeLevel({{R, R, R, R, R, R, R, R, R, R, R}, {Y, Y, Y, Y, Paint, Y}}, {Y, Y, Y}, 10)});
    session = &OpenPlay();
    ASSERT_TRUE(StepUntilReady());
    // Row 1, column 4, both counted from 0: the fifth cell of the second row, where the board
    // above places Paint.
    BubbleComponent* paint = session->DataSet().GetBubble(1, 4);
    ASSERT_NE(paint, nullptr);
    ASSERT_EQ(paint->ColorType, BubbleColor::PAINT);
    // Calls the installed hook directly, without a shot. The board code R is 1 and must turn the
    // paint bubble into BubbleColor::RED.
    EXPECT_TRUE(hooks::Call(FieldServices::Get().PaintSkill, *paint, R)) << "the root installs the paint skill";
    EXPECT_EQ(paint->ColorType, BubbleColor::RED);

    int bought = 0;
    session->StartPropAnimation(ShooterMode::Bomb, "", [&] { ++bought; });
    // No frame has been stepped yet, so a callback that ran within the call would already show as
    // 1.
    EXPECT_EQ(bought, 0) << "the bought bomb flies to its button first";
    for (int i = 0; i < 60 * 4 && bought == 0; ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    EXPECT_EQ(bought, 1);
}

TEST_F(BoosterPlay, EachBoosterArmedDrawsItsButtonsPictureInTheGun) {
    Catalogue({MakeLevel({{R, Y, R, Y, R, Y, R, Y, R, Y, R}, {Y, R, Y, R, Y, R, Y, R, Y, R}}, {Y, Y, Y, Y, Y}, 10)});
    RoleComponent& role = *GameManager::Role();
    role.SetBoomCount(1);
    role.SetPaintCount(1);
    role.SetHLaserCount(1);
    role.SetVLaserCount(1);
    session = &OpenPlay();
    ASSERT_TRUE(StepUntilReady());
    // The shooter's mode and the prop's kind are separate enums. The settings are looked up by
    // kind and the armed mode by mode, so each pair names both.
    for (const auto& [mode, kind] :
         {std::pair{ShooterMode::Bomb, BubbleProp::Bomb}, std::pair{ShooterMode::Nectar, BubbleProp::Nectar},
          std::pair{ShooterMode::Laser, BubbleProp::Laser}, std::pair{ShooterMode::Rocket, BubbleProp::Rocket}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const PropConfig* config = PropsManager::Config(static_cast<int>(kind));
        ASSERT_NE(config, nullptr);
        EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, mode);
        ASSERT_EQ(Mode(), mode);
        ASSERT_TRUE(StepUntilReady());
        // The object in the gun is found by the name its settings give for the loop, so the
        // settings and the scene must agree on it.
        engine::SceneObject* loop = engine::SceneObject::Find(config->Loop());
        ASSERT_NE(loop, nullptr);
        ASSERT_TRUE(loop->activeInHierarchy()) << "the armed booster is not in the gun";
        const auto* picture = loop->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        const auto path = engine::Art::PathOf(picture->sprite);
        // Three ways to have no picture are covered: an empty sprite name, a name that resolves to
        // no path, and a path with no file behind it.
        EXPECT_TRUE(!picture->sprite.empty() && path && std::filesystem::exists(*path))
            << "no picture for \"" << picture->sprite << "\"";
        // The event hands back the interface type; the cast reaches the concrete button for
        // GetSprite() and gives null if another type answered.
        auto* button = dynamic_cast<ui::SkillButton*>(EventBus::Instance().PostCall<ISkillButton*, LevelProps>(
            Events::GetPropButton, ShooterModeExtension::Prop(mode)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(picture->sprite, button->GetSprite()) << "the gun shows another picture than the button";
        const engine::DrawList list =
            engine::SceneDrawer::Build(engine::Application::screenWidth(), engine::Application::screenHeight());
        // An active object can still be missing from the drawing, so the draw list is searched
        // too. It is matched by the renderer's own id, because the button shows the same sprite
        // name and would match by picture.
        const bool drawn = std::any_of(list.commands.begin(), list.commands.end(), [&](const engine::DrawCommand& c) {
            return c.kind == engine::DrawCommand::Kind::Sprite && c.source == picture->InstanceId() && c.width > 0;
        });
        EXPECT_TRUE(drawn) << "the armed booster is not drawn";
        // Back to the bubble shot, as the cancel button does.
        session->OnCancel();
        ASSERT_TRUE(StepUntilReady());
    }
}

TEST_F(BoosterPlay, ABoughtBoostersFlightShowsItsButtonsPicture) {
    Catalogue({MakeLevel({{R, R, R, R, R, R, R, R, R, R, R}}, {Y, Y, Y}, 10)});
    session = &OpenPlay();
    ASSERT_TRUE(StepUntilReady());
    for (const ShooterMode mode : {ShooterMode::Bomb, ShooterMode::Nectar, ShooterMode::Laser, ShooterMode::Rocket}) {
        SCOPED_TRACE(static_cast<int>(mode));
        bool landed = false;
        session->StartPropAnimation(mode, "", [&] { landed = true; });
        // One frame into the flight the picture must be in the scene and the callback not yet
        // needed.
        engine.Step(HeadlessPlayer::FrameSeconds);
        engine::SceneObject* flying = engine::SceneObject::Find("SkillSprite");
        ASSERT_NE(flying, nullptr);
        const auto* picture = flying->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        auto* button = dynamic_cast<ui::SkillButton*>(EventBus::Instance().PostCall<ISkillButton*, LevelProps>(
            Events::GetPropButton, ShooterModeExtension::Prop(mode)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(picture->sprite, button->GetSprite());
        EXPECT_TRUE(engine::Art::SizeOf(picture->sprite).has_value()) << "no picture for \"" << picture->sprite << "\"";
        // The flight has to land before the next pass: the callback writes to this pass's own
        // `landed`, and a picture still flying could be found in place of the next one.
        for (int i = 0; i < 60 * 4 && !landed; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        ASSERT_TRUE(landed);
    }
}

TEST_F(BoosterPlay, AfterABuyEachBoostersButtonCountsItsStock) {
    // Four equal levels, since the play opens at index 3.
    Catalogue(std::vector<Level>(4, MakeLevel({{R, R, R, R, R, R, R, R, R, R, R}}, {Y, Y, Y}, 10)));
    RoleComponent& role = *GameManager::Role();
    role.CurrentLevel = 3; // the bottom bar shows from the fourth level on
    role.SetTopestLevel(3);
    // Enough gold for all four purchases, which draw on the same amount.
    role.SetGoldAmount(10000);
    session = &OpenPlay();
    ASSERT_TRUE(StepUntilReady());
    const struct {
        ShooterMode mode;
        LevelProps prop;
        // A pointer to the role's getter, so that one loop can read each booster's own stock as
        // (role.*b.stock)().
        int (RoleComponent::*stock)() const;
    } boosters[] = {
        {ShooterMode::Bomb, LevelProps::Bomb, &RoleComponent::BoomCount},
        {ShooterMode::Nectar, LevelProps::Nectar, &RoleComponent::PaintCount},
        {ShooterMode::Laser, LevelProps::Laser, &RoleComponent::HLaserCount},
        {ShooterMode::Rocket, LevelProps::Rocket, &RoleComponent::VLaserCount},
    };
    for (const auto& b : boosters) {
        SCOPED_TRACE(static_cast<int>(b.mode));
        // The press opens the buy window only for an empty booster, so a stock left over would
        // make the wait below run out.
        ASSERT_EQ((role.*b.stock)(), 0);
        ui::SkillButton* button = ui::BottomUIComponent::Current()->GetSkillButton(b.prop);
        ASSERT_NE(button, nullptr);
        // The empty booster's press opens the buy window; its buy button buys three.
        button->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
        ui::WindowUIManager& windows = ui::WindowUIManager::Instance();
        for (int i = 0; i < 120 && !windows.IsShow("UI_BuyProp"); ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        ASSERT_TRUE(windows.IsShow("UI_BuyProp"));
        // Gives the window a further 60 frames after it first counts as shown, before its buy
        // button is used.
        for (int i = 0; i < 60; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        auto* buy = windows.windows.at("UI_BuyProp").Get()->GetComponentInChildren<ui::UIBuySkillDialogLogic>();
        ASSERT_NE(buy, nullptr);
        buy->okBtn->onClick.Invoke();
        // Stops at the first change of the stock; the exact amount is asserted after a further 60
        // frames, which also give the button time to update its count.
        for (int i = 0; i < 60 * 5 && (role.*b.stock)() == 0; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        for (int i = 0; i < 60; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        ASSERT_EQ((role.*b.stock)(), 3);
        const engine::Text* count = button->CountText();
        ASSERT_NE(count, nullptr);
        // The text and its visibility are checked apart, since a counter can hold the right number
        // while it or a parent is hidden.
        EXPECT_TRUE(count->gameObject()->activeInHierarchy()) << "the button shows no count after the buy";
        EXPECT_EQ(count->text, "3");
    }
}

} // namespace
} // namespace game::app::test
