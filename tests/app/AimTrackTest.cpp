// The aim track and the booster's preview as the drawing path shows them: a drag on the play area
// (touches through the play area's input object) draws the dotted path and the landing seat, an
// armed bomb marks the cells it would hit, and the release takes both away.
#include "PlayFixture.h"
#include "engine/core/Input.h"
#include "engine/scene/SceneDrawer.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
constexpr int Y = 2; // yellow

struct AimTrack : PlayTest {
    static int Width() { return engine::Application::screenWidth(); }
    static int Height() { return engine::Application::screenHeight(); }

    /// The first drawing of `sprite`.
    static std::optional<engine::DrawCommand> First(const std::string& sprite) {
        for (const auto& c : engine::SceneDrawer::Build(Width(), Height()).commands) {
            if (c.kind == engine::DrawCommand::Kind::Sprite && c.sprite == sprite) {
                return c;
            }
        }
        return std::nullopt;
    }
    static int Drawn(const std::string& sprite) {
        int count = 0;
        for (const auto& c : engine::SceneDrawer::Build(Width(), Height()).commands) {
            count += c.kind == engine::DrawCommand::Kind::Sprite && c.sprite == sprite ? 1 : 0;
        }
        return count;
    }
    /// A world point's screen pixels (origin bottom-left), through the inverse of the drawn view.
    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        const engine::Vector3 o = engine::SceneDrawer::ScreenToWorld({0, 0}, Width(), Height());
        const engine::Vector3 u = engine::SceneDrawer::ScreenToWorld({1, 1}, Width(), Height());
        return {(world.x - o.x) / (u.x - o.x), (world.y - o.y) / (u.y - o.y)};
    }
    play::Session& ReadyPlay() {
        play::Session& session = OpenPlay();
        for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
            engine.Step(1.0 / 60);
        }
        EXPECT_EQ(session.Shooter()->State, BubbleShooter::ShooterState::PREPARED);
        return session;
    }
    /// A finger goes down just above the gun and drags up and a little left, and stays there.
    void Drag(play::Session& session) {
        const engine::Vector3 gun = session.Shooter()->gameObject()->position();
        const engine::Vector2 from = ScreenOf(gun + engine::Vector3{0, 0.6f, 0});
        engine::Input::FeedTouch({0, from, engine::TouchPhase::Began});
        engine.Step(1.0 / 60);
        for (int i = 1; i <= 5; ++i) {
            engine::Input::FeedTouch(
                {0, ScreenOf(gun + engine::Vector3{-0.2f * i, 1.0f * i, 0}), engine::TouchPhase::Moved});
            engine.Step(1.0 / 60);
        }
    }
    void Release(play::Session& session) {
        const engine::Vector3 gun = session.Shooter()->gameObject()->position();
        engine::Input::FeedTouch({0, ScreenOf(gun + engine::Vector3{-1, 5, 0}), engine::TouchPhase::Ended});
        engine.Step(1.0 / 60);
    }
    /// Lets the fired shot's cascade run out, so no routine of it is left suspended when the play goes.
    void FinishShot(play::Session& session) {
        for (int i = 0; i < 60 * 20 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
            engine.Step(1.0 / 60);
        }
    }
};

TEST_F(AimTrack, ADragDrawsTheDottedPathAndTheSeatUntilTheRelease) {
    Catalogue({MakeLevel({{R, R, Y, Y, R, R, Y, Y, R, R, Y}, {R, Y, Y, R, R, Y, Y, R, R, Y}}, {R, R, R}, 3)});
    play::Session& session = ReadyPlay();
    ASSERT_EQ(Drawn("track_line"), 0) << "nothing before the finger goes down";

    Drag(session);
    EXPECT_EQ(session.Shooter()->State, BubbleShooter::ShooterState::TRACK) << "the drag aims";
    EXPECT_GE(Drawn("track_line"), 1) << "a dotted leg from the gun";
    EXPECT_EQ(Drawn("track_end"), 1);
    EXPECT_EQ(Drawn("cell_selection"), 1) << "the ghost on the landing seat";
    // The path ends where the bullet meets the field, next to its seat, wherever the board has
    // moved: the ghost sits within a bubble of the end ring.
    const auto ghost = First("cell_selection");
    const auto end = First("track_end");
    ASSERT_TRUE(ghost && end);
    const float dx = (ghost->x + ghost->width / 2) - (end->x + end->width / 2);
    const float dy = (ghost->y + ghost->height / 2) - (end->y + end->height / 2);
    EXPECT_LT(std::hypot(dx, dy), ghost->width) << "the ghost is off its seat";

    Release(session);
    EXPECT_NE(session.Shooter()->State, BubbleShooter::ShooterState::TRACK) << "the release fired";
    EXPECT_EQ(Drawn("track_line"), 0);
    EXPECT_EQ(Drawn("cell_selection"), 0);
    FinishShot(session);
}

TEST_F(AimTrack, AnArmedBombMarksTheCellsItWouldHit) {
    Catalogue({MakeLevel(
        {{R, R, Y, Y, R, R, Y, Y, R, R, Y}, {R, Y, Y, R, R, Y, Y, R, R, Y}, {R, R, Y, Y, R, R, Y, Y, R, R, Y}},
        {R, R, R}, 3)});
    play::Session& session = ReadyPlay();
    EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, ShooterMode::Bomb);
    for (int i = 0; i < 120 && session.Shooter()->State != BubbleShooter::ShooterState::PREPARED; ++i) {
        engine.Step(1.0 / 60);
    }
    ASSERT_EQ(session.Shooter()->shootModeStateMachine->CurrentMode(), ShooterMode::Bomb) << "the bomb was not armed";
    Drag(session);
    EXPECT_GE(Drawn("track_line"), 1);
    EXPECT_GT(Drawn("cell_selection"), 1) << "the preview marks the bomb's cells, not one seat";
    Release(session);
    EXPECT_EQ(Drawn("cell_selection"), 0);
    FinishShot(session);
}

} // namespace
} // namespace game::app::test
