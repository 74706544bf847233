// The cancel hint in a composed play: a drag released below the line cancels the shot, stores the
// use and turns the hint off for this play and the next.
#include "PlayFixture.h"
#include "engine/core/ResetRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "game/effects/hud/CancelLine.h"
#include "game/foundation/hub/GameManager.h"
#include "game/play/shooter/BubbleShooter.h"

#include <gtest/gtest.h>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
constexpr double Frame = 1.0 / 60;

struct CancelLinePlay : PlayTest {
    void SetUp() override {
        PlayTest::SetUp();
        engine::PlayerPrefs::Reload();
    }
    void TearDown() override {
        PlayTest::TearDown();
        engine::ResetRegistry::ResetAll();
    }

    /// Steps until the gun is ready for a shot.
    BubbleShooter& Ready(play::Session& session) {
        for (int i = 0; i < 60 * 30; ++i) {
            BubbleShooter* shooter = session.Shooter();
            if (shooter != nullptr && GameManager::Instance()->Running() &&
                shooter->State == BubbleShooter::ShooterState::PREPARED) {
                return *shooter;
            }
            engine.Step(Frame);
        }
        ADD_FAILURE() << "the gun never became ready";
        return *session.Shooter();
    }
    static CancelLine* Line(const BubbleShooter& shooter) {
        return dynamic_cast<CancelLine*>(shooter.cancelLine.Get());
    }

    /// Press at the gun, aim up, then drag to `release` and let go there.
    void Drag(play::Session& session, engine::Vector3 release) {
        const engine::Vector3 gun = session.Shooter()->gameObject()->position();
        session.InputswitchDown(gun + engine::Vector3{0, 0.05f, 0});
        engine.Step(Frame);
        for (int i = 0; i < 2; ++i) {
            session.InputswitchMove(gun + engine::Vector3{0.3f, 3, 0});
            engine.Step(Frame);
        }
        session.InputswitchMove(release);
        engine.Step(Frame);
        session.InputswitchUp(release);
        engine.Step(Frame);
    }
};

TEST_F(CancelLinePlay, ADragReleasedBelowTheLineStoresTheUseAndEndsTheHint) {
    Catalogue({MakeLevel({{R, R, R, R, R}}, {R, R, R}, 3)});
    play::Session& session = OpenPlay();
    BubbleShooter& shooter = Ready(session);
    CancelLine* line = Line(shooter);
    ASSERT_NE(line, nullptr) << "the play scene has no cancel line";
    EXPECT_FALSE(CancelLine::havedCancel); // nothing stored: offered
    const int bullets = GameManager::GameData().UsedBullet;

    // Aiming shows the line; going below the gun lights it; letting go there cancels the shot.
    const engine::Vector3 gun = shooter.gameObject()->position();
    session.InputswitchDown(gun + engine::Vector3{0, 0.05f, 0});
    engine.Step(Frame);
    session.InputswitchMove(gun + engine::Vector3{0.3f, 3, 0});
    engine.Step(Frame);
    session.InputswitchMove(gun + engine::Vector3{0.3f, 3, 0});
    engine.Step(Frame);
    EXPECT_TRUE(line->IsShow());
    EXPECT_FALSE(line->IsHigth());
    session.InputswitchMove(gun + engine::Vector3{0.3f, -1, 0});
    engine.Step(Frame);
    EXPECT_TRUE(line->IsHigth());
    session.InputswitchUp(gun + engine::Vector3{0.3f, -1, 0});
    engine.StepFrames(90, Frame);

    EXPECT_EQ(engine::PlayerPrefs::GetInt("havedCancelLine", -1), 3); // the first level: one cancel ends it
    EXPECT_TRUE(CancelLine::havedCancel);
    EXPECT_FALSE(line->IsShow());
    EXPECT_FALSE(line->gameObject()->activeSelf());
    EXPECT_EQ(GameManager::GameData().UsedBullet, bullets); // no shot was fired

    // From then on a drag no longer shows it.
    Drag(session, gun + engine::Vector3{0.3f, -1, 0});
    EXPECT_FALSE(line->IsShow());
    EXPECT_FALSE(line->gameObject()->activeSelf());

    // Nor in the next play: the entry reads the stored count again.
    CancelLine::havedCancel = false;
    session.Retry();
    BubbleShooter& again = Ready(*Current());
    EXPECT_TRUE(CancelLine::havedCancel);
    Drag(*Current(), again.gameObject()->position() + engine::Vector3{0.3f, -1, 0});
    EXPECT_FALSE(Line(again)->IsShow());
}

} // namespace
} // namespace game::app::test
