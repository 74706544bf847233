#include "PlayFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "runtime/core/Hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace game::app::test {
namespace {

constexpr int R = 1; // red
constexpr int Y = 2; // yellow

using State = BubbleShooter::ShooterState;

struct BoosterPlay : PlayTest {
    play::Session* session = nullptr;
    bool won = false;
    ScopedEventConnection victory;

    void SetUp() override {
        PlayTest::SetUp();
        victory = EventBus::Instance().Register<>(Events::ID_UI_VICTOTY, EventCallback<>::From([this] { won = true; }));
    }
    void TearDown() override {
        // As the headless player does: a won play's closing presentation ends on delays, which
        // must run out before the scene goes.
        const int frames = static_cast<int>(HeadlessPlayer::EndOfPlaySeconds / HeadlessPlayer::FrameSeconds);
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
        for (int i = 0; i < frames && !Ready() && !won; ++i) {
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        return Ready() || won;
    }
    int Bubbles() const {
        int count = 0;
        const BubbleTable& table = session->DataSet();
        for (int id = 0; id < table.Count() * 11; ++id) {
            count += table.LiveBubble(id) != nullptr ? 1 : 0;
        }
        return count;
    }
    ShooterMode Mode() const { return session->Shooter()->shootModeStateMachine->CurrentMode(); }

    /// The booster button's post, then the drag and the release straight up, as a finger does.
    void ArmAndFire(ShooterMode mode) {
        EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, mode);
        ASSERT_EQ(Mode(), mode) << "the booster was not armed";
        ASSERT_TRUE(StepUntilReady()) << "the booster's entry never ended";
        BubbleShooter& shooter = *session->Shooter();
        const engine::Vector3 target = HeadlessPlayer::AimPoint(shooter, 0);
        const engine::Vector3 gun = shooter.gameObject()->position();
        session->InputswitchDown(gun + engine::Vector3{0, 0.05f, 0});
        engine.Step(HeadlessPlayer::FrameSeconds);
        for (int i = 0; i < 2; ++i) {
            session->InputswitchMove(target);
            engine.Step(HeadlessPlayer::FrameSeconds);
        }
        session->InputswitchUp(target);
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
    ASSERT_FALSE(won);

    ArmAndFire(ShooterMode::Rocket);
    const int afterRocket = Bubbles();
    EXPECT_LT(afterRocket, afterBomb) << "the rocket burst nothing";
    EXPECT_EQ(role.VLaserCount(), 0);
    ASSERT_FALSE(won);

    ArmAndFire(ShooterMode::Laser);
    EXPECT_EQ(role.HLaserCount(), 0);
    for (int i = 0; i < 600 && !won; ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    EXPECT_TRUE(won) << Bubbles() << " bubbles left\n" << HeadlessPlayer::BoardText(session->DataSet(), false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(RoleComponent::KeyHLaserCount), -1), 0)
        << "the spent laser was not stored";
    EXPECT_TRUE(StoredRecord(0).has_value()) << "the won level's record was not saved";
}

TEST_F(BoosterPlay, APaintBubbleTakesItsDyeAndABoughtBoosterFliesBeforeItCounts) {
    constexpr int Paint = 8;
    Catalogue({MakeLevel({{R, R, R, R, R, R, R, R, R, R, R}, {Y, Y, Y, Y, Paint, Y}}, {Y, Y, Y}, 10)});
    session = &OpenPlay();
    ASSERT_TRUE(StepUntilReady());
    BubbleComponent* paint = session->DataSet().GetBubble(1, 4);
    ASSERT_NE(paint, nullptr);
    ASSERT_EQ(paint->ColorType, BubbleColor::PAINT);
    EXPECT_TRUE(hooks::Call(FieldServices::Get().PaintSkill, *paint, R)) << "the root installs the paint skill";
    EXPECT_EQ(paint->ColorType, BubbleColor::RED);

    int bought = 0;
    session->StartPropAnimation(ShooterMode::Bomb, "", [&] { ++bought; });
    EXPECT_EQ(bought, 0) << "the bought bomb flies to its button first";
    for (int i = 0; i < 60 * 4 && bought == 0; ++i) {
        engine.Step(HeadlessPlayer::FrameSeconds);
    }
    EXPECT_EQ(bought, 1);
}

} // namespace
} // namespace game::app::test
