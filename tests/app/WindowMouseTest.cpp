// A level played in a real window with the mouse alone: SDL mouse events pushed into the window's
// queue (as the display would deliver them) press, drag and release each shot, and click the
// victory window's next button. Needs a display (run under xvfb-run); skipped without one.
#include "WindowFixture.h"
#include "app/HeadlessPlayer.h"
#include "app/WindowTaps.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Button.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "ui/hud/BottomUIComponent.h"
#include "ui/hud/SkillButton.h"
#include "ui/windows/WindowUIConfig.h"
#include "ui/windows/WindowUIManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
constexpr float Scale = WindowScale;

struct WindowMouse : WindowTest {
    static bool Running() {
        const GameManager* manager = GameManager::Instance();
        return manager != nullptr && manager->Running();
    }
    /// The gun is ready for a shot in a running play.
    static bool Prepared(const engine::Handle<play::Session>& held) {
        BubbleShooter* shooter = held.Get() != nullptr ? held->Shooter() : nullptr;
        return shooter != nullptr && shooter->State == BubbleShooter::ShooterState::PREPARED && Running();
    }
    /// Screen pixels (origin bottom-left) as the window's own pixels (origin top-left, scaled).
    static SDL_Point WindowPixel(engine::Vector2 screen) {
        return {static_cast<int>(screen.x * Scale),
                static_cast<int>((static_cast<float>(Height()) - screen.y) * Scale)};
    }
    /// A world point's screen pixels, through the inverse of the drawn view.
    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        const engine::Vector3 o = engine::SceneDrawer::ScreenToWorld({0, 0}, Width(), Height());
        const engine::Vector3 u = engine::SceneDrawer::ScreenToWorld({1, 1}, Width(), Height());
        return {(world.x - o.x) / (u.x - o.x), (world.y - o.y) / (u.y - o.y)};
    }

    void Push(Uint32 type, SDL_Point at) { PushMouse(type, at); }

    /// Press just above the gun, drag towards the aim in steps, hold, release.
    void ShootByMouse(play::Session& session, float degrees) {
        BubbleShooter* shooter = session.Shooter();
        const engine::Vector3 gun = shooter->gameObject()->position();
        const SDL_Point from = WindowPixel(ScreenOf(gun + engine::Vector3{0, 0.6f, 0}));
        // A drag of some 5 world units towards the aim, as a finger stays on the screen.
        const engine::Vector2 towards = (HeadlessPlayer::AimPoint(*shooter, degrees) - gun).xy().normalized();
        const SDL_Point to = WindowPixel(ScreenOf(gun + engine::Vector3{towards.x, towards.y, 0} * 5));
        Push(SDL_MOUSEBUTTONDOWN, from);
        Frame();
        constexpr int Steps = 20;
        for (int i = 1; i <= Steps; ++i) {
            Push(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / Steps, from.y + (to.y - from.y) * i / Steps});
            Frame();
        }
        Push(SDL_MOUSEBUTTONUP, to);
        Frame(); // the release is delivered
        Frame(); // and taken
    }
};

TEST_F(WindowMouse, ALevelIsWonByMouseAndTheVictoryWindowLeftByClickingNext) {
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3), MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    play::Session& session = OpenPlay();
    engine::Handle<play::Session> held(&session);
    auto prepared = [&] { return Prepared(held); };
    ASSERT_TRUE(FramesUntil(prepared, 60 * 20)) << "the gun never got ready";

    auto& windows = ui::WindowUIManager::Instance();
    auto victory = [&] { return windows.IsShow(ui::WindowUIConfig::UI_VictoryDialog) && !windows.isLock; };
    int shots = 0;
    for (; shots < 3 && !victory(); ++shots) {
        ASSERT_TRUE(FramesUntil([&] { return prepared() || victory(); }, 60 * 20)) << "shot " << shots;
        if (victory()) {
            break;
        }
        ShootByMouse(*held, 10);
    }
    ASSERT_TRUE(FramesUntil(victory, 60 * 30)) << "no victory after " << shots << " shots";
    EXPECT_GE(shots, 1);

    // The button takes a click once its window has settled; the player clicks again until it does.
    auto closed = [&] { return console.Contains("[WindowUIManager] closed UI-VictoryDialog"); };
    for (int i = 0; i < 60 * 5 && !closed(); ++i) {
        const auto centre = WindowButtonCentre(ui::WindowUIConfig::UI_VictoryDialog, "nextButton");
        if (i % 30 == 0 && centre.has_value()) {
            Push(SDL_MOUSEBUTTONDOWN, WindowPixel(*centre));
            Push(SDL_MOUSEBUTTONUP, WindowPixel(*centre));
        }
        Frame();
    }
    ASSERT_TRUE(closed()) << "next was never taken";
    const std::string map = ScenesExtension::Name(Scenes::Level_B);
    EXPECT_TRUE(FramesUntil(
        [&] {
            engine::Scene* active = engine.Scenes().ActiveScene();
            return active != nullptr && active->name() == map;
        },
        60 * 10))
        << "next leads back to the level map";
}

TEST_F(WindowMouse, ABoosterIsArmedByClickingItsButtonAndFiredByMouse) {
    constexpr int Y = 2; // yellow
    Level level = MakeLevel(
        {{R, Y, R, Y, R, Y, R, Y, R, Y, R}, {Y, R, Y, R, Y, R, Y, R, Y, R}, {R, Y, R, Y, R, Y, R, Y, R, Y, R}},
        {Y, Y, Y, Y, Y}, 3);
    level.propsMask = static_cast<int>(LevelProps::Bomb);
    Catalogue({level});
    GameManager::Role()->SetBoomCount(1);
    GameManager::Role()->SetTopestLevel(ui::BottomUIComponent::ShownFromTopLevel); // the bar shows
    play::Session& session = OpenPlay();
    engine::Handle<play::Session> held(&session);
    auto prepared = [&] { return Prepared(held); };
    ASSERT_TRUE(FramesUntil(prepared, 60 * 20)) << "the gun never got ready";

    // The bomb's button, where a player sees it on the bottom bar above the banner.
    ui::SkillButton* bomb = ui::BottomUIComponent::Current()->GetSkillButton(LevelProps::Bomb);
    ASSERT_NE(bomb, nullptr);
    std::optional<engine::Vector2> at;
    ASSERT_TRUE(FramesUntil([&] { return (at = SeenTapPoint(bomb->gameObject())).has_value(); }, 60 * 2))
        << UnseenFailure();
    Push(SDL_MOUSEBUTTONDOWN, WindowPixel(*at));
    Push(SDL_MOUSEBUTTONUP, WindowPixel(*at));
    auto armed = [&] {
        const BubbleShooter* shooter = held.Get() != nullptr ? held->Shooter() : nullptr;
        return shooter != nullptr && shooter->shootModeStateMachine->CurrentMode() == ShooterMode::Bomb && prepared();
    };
    ASSERT_TRUE(FramesUntil(armed, 60 * 5)) << "the click armed no bomb";

    ShootByMouse(*held, 0);
    EXPECT_TRUE(FramesUntil([&] { return GameManager::Role()->BoomCount() == 0; }, 60 * 5)) << "the bomb was fired";
}

TEST_F(WindowMouse, AClickOnTheBoardFiresNothing) {
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    play::Session& session = OpenPlay();
    engine::Handle<play::Session> held(&session);
    ASSERT_TRUE(FramesUntil(
        [&] { return held->Shooter()->State == BubbleShooter::ShooterState::PREPARED && Running(); }, 60 * 20));
    const int bubbles = GameManager::GameData().BubblesCount();
    const SDL_Point at = WindowPixel(ScreenOf(held->Shooter()->gameObject()->position() + engine::Vector3{0, 3, 0}));
    Push(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    Push(SDL_MOUSEBUTTONUP, at);
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    EXPECT_EQ(GameManager::GameData().BubblesCount(), bubbles);
    EXPECT_EQ(held->Shooter()->State, BubbleShooter::ShooterState::PREPARED) << "no shot left the gun";
}

} // namespace
} // namespace game::app::test
