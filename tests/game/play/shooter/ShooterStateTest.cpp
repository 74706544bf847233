/*
 * Drives a ring gun through loading, swapping, freezing, aiming, shooting and the end of a round,
 * and checks the state, colours and slot positions it ends up with. The fixture builds a hub with
 * one level, a table with one bubble and a shooter with two bullet children, then steps the engine
 * so that the gun starts. Tests call Enter to bring the gun to ready and Land to play a finished
 * shot, and timed work needs engine frames before its result can be read. Much of the setup is
 * static state shared between tests, so TearDown resets it.
 */
#include "FakeSkillController.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/GameState.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/Level.h"
#include "game/foundation/levels/LevelResources.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/play/shooter/ApertureShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/BulletFactory.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game::test {
namespace {

using engine::Vector3;
using State = BubbleShooter::ShooterState;

/// The ring gun with the shoot mode's answer scripted and the round signal reachable.
class RingGun : public ApertureShooter {
public:
    // The answer ModeShoot gives: false plays a refused shot, true one that goes off.
    bool accept = false;
    // Counts refused calls too, so a test can tell a shot that was never tried from one that was
    // turned down.
    int shots = 0;
    using BubbleShooter::CurrentShooterMode;
    // Puts a round signal in place as if a round stage were still running, which lets a test
    // decide when a waiting release may go on.
    void HoldRound(SemaphorePtr semaphore) { _lastSemaphore = std::move(semaphore); }
    /// What the release of an aim fires.
    void Fire(std::vector<Vector3> path) { RoleShooting(std::move(path)); }

protected:
    bool ModeShoot(const std::vector<Vector3>&) override {
        ++shots;
        return accept;
    }
};

// Members are destroyed in reverse order, so the engine, declared first, outlives the table, the
// bubbles and the event connections.
struct ShooterStateTest : ::testing::Test {
    // Both slots lie 0.6 from the shooter's origin, at right angles. Turning counterclockwise, a
    // quarter takes (0.6, 0) to (0, 0.6), and three quarters take (0, 0.6) round to (0.6, 0), so a
    // swap can turn both bullets about one pivot.
    static constexpr Vector3 Slot0{0, 0.6f, 0};
    static constexpr Vector3 Slot1{0.6f, 0, 0};

    engine::Engine engine;
    BubbleTable table;
    // Owns the bubbles. The table is handed raw pointers, so a bubble has to stay here for as long
    // as the table lists it.
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    GameManager* manager = nullptr;
    RingGun* gun = nullptr;
    FakeControllers controllers;
    engine::SceneObject* lock = nullptr;
    engine::Text* count = nullptr;
    std::vector<int> changed;  ///< ID_CHANGE_BULLET colours
    std::vector<int> commands; ///< ID_LOOP_COMMAND values
    // The callbacks capture the fixture and write to the vectors above; being declared later, the
    // connections are destroyed before those vectors.
    ScopedEventConnection changedConnection;
    ScopedEventConnection commandConnection;
    // Read while the fixture is constructed, before SetUp overwrites the flag, so TearDown can
    // restore the earlier value.
    bool indexModify = ExperimentModule::isLevelIndexModify;

    void SetUp() override {
        BubbleScreen::Configure(ScreenFacts{});
        FieldContext::Reset();
        FieldContext::SetCurrentTable(&table);
        ExperimentModule::isLevelIndexModify = false;
        ExperimentModule::isBulletAlgoOpen = false; // the standard draw
        std::vector<Level> levels(1);
        // Entry takes 1 and 3, and the first landed shot moves 3 up and draws 4. Neighbouring
        // presets differ, so a load or a swap shows as a change of colour.
        levels[0].bullets = {1, 3, 4, 2, 5, 6, 7, 1, 3, 4, 2, 5, 6, 7};
        LevelResources::Assets().SetLevels(std::move(levels));
        manager = GameManager::CreateHub();
        manager->SetGameState(GameState::STARTED);
        GameManager::Role()->CurrentLevel = 0;
        GameData& data = GameManager::GameData();
        data.BulletCount = 10;
        data.SetBubblesCount(3);
        data.CostProps = 0;
        FieldContext::SetCurrentTable(&table);
        BulletFactory::OnNewLevelLoaded(false);
        // Draws return their lower bound, which keeps anything picked by chance the same from run
        // to run.
        BulletFactory::SetFloatSource([](float min, float) { return min; });
        auto bubble = std::make_unique<BubbleComponent>();
        bubble->ID = CellExtension::RowId(0, 0);
        bubble->ColorType = BubbleColor::RED;
        table.AddBubble(bubble.get());
        bubbles.push_back(std::move(bubble));

        changedConnection = EventBus::Instance().Register<int>(
            Events::ID_CHANGE_BULLET, EventCallback<int>::From([this](int color) { changed.push_back(color); }));
        commandConnection = EventBus::Instance().Register<int>(
            Events::ID_LOOP_COMMAND, EventCallback<int>::From([this](int command) { commands.push_back(command); }));

        auto* object = engine::SceneObject::Create("Shooter");
        auto* gunChild = engine::SceneObject::Create("Gun");
        gunChild->SetParent(object);
        lock = engine::SceneObject::Create("lock");
        lock->SetParent(gunChild);
        lock->SetActive(false);
        // The bullet children get their slots and components before the gun is added, so they are
        // complete when its Start runs.
        for (auto [name, slot] : {std::pair{"Bullet", Slot0}, std::pair{"NextBullet", Slot1}}) {
            auto* bullet = engine::SceneObject::Create(name);
            bullet->SetParent(object);
            bullet->localPosition = slot;
            bullet->AddComponent<engine::SpriteRenderer>();
            bullet->AddComponent<BulletComponent>();
        }
        auto* text = engine::SceneObject::Create("BulletCount");
        text->SetParent(object);
        count = text->AddComponent<engine::Text>();
        gun = object->AddComponent<RingGun>();
        // The label and the controllers are attached before the first step, because that step runs
        // Start.
        gun->bulletCountTex = count;
        controllers.Install(*gun->shootModeStateMachine, nullptr); // the boosters can be armed
        engine.Step();                                             // Start
    }
    void TearDown() override {
        BulletFactory::SetFloatSource({});
        BulletFactory::OnNewLevelLoaded(false);
        // The table is a member of this fixture, so the context must drop its address before the
        // fixture is destroyed.
        FieldContext::SetCurrentTable(nullptr);
        FieldContext::Reset();
        ExperimentModule::isLevelIndexModify = indexModify;
        ExperimentModule::isBulletAlgoOpen = true;
        GameManager::GameData().BulletCount = 0;
        GameManager::GameData().SetBubblesCount(0);
    }

    /// The level's first bullets and the entry, up to ready.
    void Enter() {
        // Creation comes first, then the entry, which needs frames to finish. A failed ASSERT
        // below leaves only this helper, and the calling test body carries on.
        gun->StartCreateBubble();
        gun->BoostBubbleGun();
        engine.StepFrames(45);
        ASSERT_EQ(gun->State, State::PREPARED);
    }
    int Current() const { return gun->GetCurrentBulletColor(); }
    int Next() const { return gun->GetNextBulletColor(); }
    /// A landed shot: the bullet is used up and the next one loads.
    void Land() {
        // The count drops before the load, so the load sees what is left after the shot: starting
        // from 2, it runs with 1 and leaves the next slot empty.
        GameManager::GameData().BulletCount -= 1;
        gun->State = State::IDLE;
        gun->PushLoopBullet(0, false);
        engine.StepFrames(20);
    }
    // Allows a small error because the bullets reach their slots by computed movement. The z value
    // is not compared.
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
};

TEST_F(ShooterStateTest, TheFirstBulletsComeFromThePresetsThenEachLoadTakesTheNext) {
    Enter();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Next(), 3);
    Land();
    EXPECT_EQ(gun->State, State::PREPARED);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Next(), 4);
    EXPECT_EQ(changed.back(), 3);
    ExpectNear(gun->TargetBullet()->gameObject()->localPosition, Slot0);
    ExpectNear(gun->NextBullet()->gameObject()->localPosition, Slot1);
}

TEST_F(ShooterStateTest, ASwapHappensOnlyWhenPrepared) {
    struct Case {
        State state;
        bool swaps;
    };
    for (const Case& c : {Case{State::IDLE, false}, Case{State::PRODUCT, false}, Case{State::SWITCH, false},
                          Case{State::PREPARED, true}, Case{State::TRACK, false}, Case{State::SHOOTING, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Enter();
        // Colours are read afresh after each entry instead of being fixed numbers, so the checks
        // do not depend on how many presets earlier passes used up.
        const int current = Current();
        const int next = Next();
        BulletComponent* currentBullet = gun->TargetBullet();
        gun->State = c.state;
        gun->SwitchBullet();
        // The state changes within the call itself, while colours and positions are checked after
        // the frames that complete the swap.
        EXPECT_EQ(gun->State, c.swaps ? State::SWITCH : c.state);
        engine.StepFrames(20);
        EXPECT_EQ(Current(), c.swaps ? next : current);
        EXPECT_EQ(Next(), c.swaps ? current : next);
        EXPECT_EQ(gun->State, c.swaps ? State::PREPARED : c.state);
        if (c.swaps) {
            // The bullet objects trade places, not just their colours: the component that was the
            // target is now the next one.
            EXPECT_EQ(gun->NextBullet(), currentBullet);
            EXPECT_EQ(changed.back(), next);
            // A quarter and three quarters round the pivot: each ends on the other's slot.
            ExpectNear(gun->TargetBullet()->gameObject()->localPosition, Slot0);
            ExpectNear(gun->NextBullet()->gameObject()->localPosition, Slot1);
        }
        // Empties the gun so that the next pass can enter again, whatever state this one left it
        // in.
        gun->ClearBullet();
    }
}

TEST_F(ShooterStateTest, NoSwapWhenFrozenWithOneBulletOrOutOfPlay) {
    Enter();
    const int current = Current();
    // Judges a swap by colour alone, which works because entry loads two different colours, 1 and
    // 3. As the attempts are all refused, one entry and one remembered colour serve the three
    // checks.
    auto tryswap = [&] {
        gun->SwitchBullet();
        engine.StepFrames(20);
        return Current() != current;
    };
    // The next slot still holds its colour from the entry here; the bullet count alone refuses the
    // swap.
    GameManager::GameData().BulletCount = 1;
    EXPECT_FALSE(tryswap());
    GameManager::GameData().BulletCount = 10;
    manager->State = GameState::PAUSE;
    EXPECT_FALSE(tryswap());
    // Play resumes before the freeze, so the last refusal can come from the freeze and not from
    // the pause.
    manager->State = GameState::STARTED;
    gun->FreezingGunSwitch(2);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(tryswap());
}

TEST_F(ShooterStateTest, AFreezeCountsDownOneLoadAtATime) {
    Enter();
    // A freeze of 2 lasts two loads: the first Land leaves 1 and the lock stays visible, the
    // second leaves 0 and hides it. Frames alone do not count it down.
    gun->FreezingGunSwitch(2);
    Land();
    EXPECT_EQ(gun->IceShootSwitch(), 1);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(gun->CanSwitchBullet());
    Land();
    EXPECT_EQ(gun->IceShootSwitch(), 0);
    EXPECT_FALSE(lock->activeSelf());
    const int next = Next();
    gun->SwitchBullet();
    engine.StepFrames(20);
    EXPECT_EQ(Current(), next);
}

TEST_F(ShooterStateTest, TheLastBulletLeavesTheNextSlotEmpty) {
    Enter();
    // Entry took 1 and 3. The load with one bullet left draws once more, so the current colour
    // becomes 4, the third preset, and not the waiting 3.
    GameManager::GameData().BulletCount = 2;
    Land(); // 1 left
    EXPECT_EQ(gun->State, State::PREPARED);
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(Current(), 4) << "the last bullet's draw takes the next preset first";
}

TEST_F(ShooterStateTest, TheQueueCarriesOnAcrossARevive) {
    Enter();
    GameManager::GameData().BulletCount = 1;
    Land(); // none left: nothing loads
    EXPECT_EQ(gun->State, State::IDLE);
    manager->State = GameState::DEFEAT;
    gun->StartBulletBreath();

    // Adds to the count, 0 + 5 = 5, resumes the lost game and starts a load at once. The colours
    // can be read only after the frames that finish that load.
    gun->RecoveryBullet(5);
    EXPECT_EQ(GameManager::GameData().BulletCount, 5);
    EXPECT_EQ(manager->State, GameState::STARTED);
    EXPECT_EQ(gun->State, State::PRODUCT);
    engine.StepFrames(20);
    EXPECT_EQ(gun->State, State::PREPARED);
    EXPECT_GT(Current(), 0);
    EXPECT_GT(Next(), 0);
    EXPECT_EQ(count->text, "5");
    EXPECT_EQ(count->color, engine::Color(1, 0, 0, 1)) << "still few bullets";
    // 5 + 1 = 6 is above the warning limit, so the label turns white again.
    gun->RecoveryBullet(1);
    EXPECT_EQ(count->color, engine::Color::white());
    EXPECT_EQ(gun->State, State::PREPARED) << "a ready gun is not reloaded";
}

TEST_F(ShooterStateTest, AReleaseWaitsForTheStartRoundStageAndARefusedShotReturnsToReady) {
    Enter();
    // A count of one means that a single Sync completes the stage.
    auto startRound = std::make_shared<SyncSemaphore>(1);
    gun->State = State::TRACK;
    gun->HoldRound(startRound);
    gun->accept = false;
    const std::vector<Vector3> path{{0, 0, 0}, {0, 1, 0}};
    gun->Fire(path);
    EXPECT_EQ(gun->shots, 0) << "not fired before StartRound completes";
    EXPECT_EQ(gun->State, State::TRACK);
    // The waiting release goes on inside this call: the shot is tried and refused with no engine
    // frame in between.
    startRound->Sync();
    EXPECT_EQ(gun->shots, 1);
    EXPECT_EQ(gun->State, State::PREPARED) << "refused: Cancel stage, then ready";

    gun->accept = true;
    // No stage is pending now, so the shot goes off within the call and leaves a signal of its own
    // for the round.
    gun->Fire(path);
    EXPECT_EQ(gun->State, State::SHOOTING);
    ASSERT_NE(gun->LastSemaphore(), nullptr);
    bool ran = false;
    // The callback is checked without stepping the engine, so completion has to run through before
    // this statement returns. It also clears the signal, which would otherwise hold back the next
    // release.
    engine::Forget(gun->ShootCompleted([&] { ran = true; }, true));
    EXPECT_TRUE(ran);
    EXPECT_EQ(gun->State, State::IDLE);
    EXPECT_EQ(gun->LastSemaphore(), nullptr);
}

TEST_F(ShooterStateTest, FiveBulletsLeftWarnsOnceAfterABubbleRoundOnly) {
    struct Case {
        const char* name;
        int left;
        ShooterMode mode;
        bool warns;
    };
    for (const Case& c :
         {Case{"five after a bubble shot", 6, ShooterMode::Bubble, true},
          Case{"six left", 7, ShooterMode::Bubble, false}, Case{"after a booster", 5, ShooterMode::Bomb, false}}) {
        SCOPED_TRACE(c.name);
        Enter();
        commands.clear();
        count->color = engine::Color::white();
        // A bubble shot uses up a bullet, so 6 becomes 5 and warns while 7 becomes 6 and does not.
        // The booster case sets 5 directly, which shows that the count alone is not enough to
        // warn.
        if (c.mode == ShooterMode::Bubble) {
            GameManager::GameData().BulletCount = c.left - 1;
            gun->State = State::IDLE;
        } else {
            gun->SwitchShootMode(c.mode);
            GameManager::GameData().BulletCount = c.left;
        }
        gun->OnRoundCompleted();
        engine.StepFrames(20);
        EXPECT_EQ(gun->State, State::PREPARED);
        EXPECT_EQ(commands == std::vector<int>{BubbleShooter::FewBulletsCommand}, c.warns);
        EXPECT_EQ(count->color == engine::Color(1, 0, 0, 1), c.warns);
        EXPECT_EQ(gun->CurrentShooterMode(), ShooterMode::Bubble);
        gun->ClearBullet();
    }
}

TEST_F(ShooterStateTest, TheSlotPositionAnswersXOrYOnly) {
    // Index 1 is y and 0 is x, both given as the shooter's position plus the slot offset. Any
    // other index, such as 2, throws.
    EXPECT_FLOAT_EQ(gun->GetTargetBulletPos(1), gun->gameObject()->position().y + Slot0.y);
    EXPECT_FLOAT_EQ(gun->GetTargetBulletPos(0), gun->gameObject()->position().x + Slot0.x);
    EXPECT_THROW(gun->GetTargetBulletPos(2), std::invalid_argument);
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

TEST_F(ShooterStateTest, TheFinalFlurryStartsOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        int level = 6;
        int bubblesLeft = 3;
        int bullets = 6;
        bool openKill = true;
        bool pair = false;
        bool starts = true;
    };
    // The first row keeps the defaults and meets every condition; each later row breaks one.
    // Eleven bubbles come with 22 bullets so that twice the bubbles is still covered and the
    // bubble count alone refuses, while 5 bullets fall one short of 2 x 3 = 6.
    const std::vector<Case> cases{
        {"all hold"},
        {"level index 5", 5, 3, 6, true, false, false},
        {"one bubble", 6, 1, 6, true, false, false},
        {"eleven bubbles", 6, 11, 22, true, false, false},
        {"fewer than twice the bullets", 6, 3, 5, true, false, false},
        {"switched off", 6, 3, 6, false, false, false},
        {"a same-colour pair", 6, 3, 6, true, true, false},
    };
    // TearDown does not restore this static switch, so the test saves it and puts it back itself.
    const bool openKill = ExperimentModule::OpenKill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table lets go of its pointers before the bubbles they refer to are destroyed.
        table.ClearAll();
        bubbles.clear();
        // Red and blue sit in columns 0 and 2. Column 1 holds air, or a second red that touches
        // the first and makes the pair.
        for (auto [column, color] : {std::pair{0, BubbleColor::RED}, std::pair{2, BubbleColor::BLUE},
                                     std::pair{1, c.pair ? BubbleColor::RED : BubbleColor::Air}}) {
            auto bubble = std::make_unique<BubbleComponent>();
            bubble->ID = CellExtension::RowId(0, column);
            bubble->ColorType = color;
            table.AddBubble(bubble.get());
            bubbles.push_back(std::move(bubble));
        }
        GameManager::Role()->CurrentLevel = c.level;
        GameManager::GameData().SetBubblesCount(c.bubblesLeft);
        GameManager::GameData().BulletCount = c.bullets;
        ExperimentModule::OpenKill = c.openKill;
        gun->State = State::PREPARED;
        // Returns to the bubble mode first, since the row that starts the flurry leaves the gun in
        // Kill and the later rows expect Bubble.
        gun->InitializeShootMode();
        EXPECT_EQ(gun->StartKill(), c.starts);
        EXPECT_EQ(gun->CurrentShooterMode(), c.starts ? ShooterMode::Kill : ShooterMode::Bubble);
    }
    ExperimentModule::OpenKill = openKill;
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

TEST_F(ShooterStateTest, ABoosterRoundRestoresTheBulletsOnlyWhileBubblesRemain) {
    Enter();
    const int current = Current();
    gun->SwitchShootMode(ShooterMode::Bomb);
    ASSERT_EQ(gun->CurrentShooterMode(), ShooterMode::Bomb);
    EXPECT_FALSE(gun->TargetBullet()->gameObject()->activeSelf()) << "the bullet hides for the booster";
    gun->State = State::IDLE;
    // No frames follow: the hidden bullet comes back with its old colour instead of a new one
    // being drawn.
    gun->OnRoundCompleted();
    EXPECT_EQ(gun->State, State::PREPARED) << "restored at once, without a load";
    EXPECT_EQ(Current(), current);
    EXPECT_EQ(gun->CurrentShooterMode(), ShooterMode::Bubble);

    gun->SwitchShootMode(ShooterMode::Rocket);
    // A cleared field stops the reload, yet the booster mode must still give way to Bubble.
    GameManager::GameData().SetBubblesCount(0);
    gun->State = State::IDLE;
    gun->OnRoundCompleted();
    engine.StepFrames(20);
    EXPECT_EQ(gun->State, State::IDLE) << "the field is clear: nothing loads";
    EXPECT_EQ(gun->CurrentShooterMode(), ShooterMode::Bubble);
}

} // namespace
} // namespace game::test
