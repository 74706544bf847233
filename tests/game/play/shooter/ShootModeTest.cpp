/*
 * Drives the shoot mode state machine on a shooter and a bubble table, with fakes for the level
 * play, the skill controllers and the gun's animations. A test arms a mode with EnterState or
 * Fire, and Shoot starts the flight. The bullet's own tween or a fake controller's Arrive then
 * ends it, and the signal handed to StartLoop completes once the arrival is handled. Tests step
 * the engine until that happens and then check the table, the bullet count and the booster costs.
 * The fakes and the service hooks write into one log, so the order of calls can be compared across
 * objects.
 */
#include "FakeSkillController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldSession.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/CellExtension.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/motion/FallingSettings.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/HubFixture.h"
#include "game/foundation/board/LevelProps.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/PlayPools.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ShootKillMode.h"
#include "game/play/shooter/modes/ShootModeBase.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::test {
namespace {

using engine::Vector3;
using State = BubbleShooter::ShooterState;

constexpr int Id(int row, int column) { return CellExtension::RowId(row, column); }
constexpr Vector3 BombButton{0, -6, 0};
constexpr float HorizonOffset = 0.5f;

/// A plain shooter (neither gun variant) whose aim and booster preview the test sets.
class ModeGun : public BubbleShooter {
public:
    std::vector<int> shownCounts;
    int recoveries = 0;
    using BubbleShooter::CanEnterShootMode;

    // Writes the target record directly in place of a trace. The laser reads seat, the cell that
    // was hit; the bubble, bomb and nectar shots read trackSeat, the cell to land on. -1 stands
    // for no cell.
    void Aim(int seat, int trackSeat) {
        _targetData.seat = seat;
        _targetData.trackSeat = trackSeat;
    }
    // Sets the bubbles a rocket preview would have picked. The rocket's shot hands them to its
    // controller and leaves the list empty.
    void Select(std::vector<BubbleComponent*> effects) { _skillEffects = std::move(effects); }
    void RecoveryGun() override { ++recoveries; }
    void SetBulletCount(int count) override { shownCounts.push_back(count); }

protected:
    void PlayLoopBulletAnimation(int, int) override {}
    void PlaySwitchBulletAnimation() override { FinishSwitch(); }
    // Calls back at once, since code that waits for the boost to end would otherwise never go on.
    // An empty callback is allowed.
    void BoostGunAnimation(std::function<void()> callback) override {
        if (callback) {
            callback();
        }
    }
    void OnPlayerDragAngle(float) override {}
    bool IsGameRunning() const override { return true; }
};

/// The level play as the modes call it, logged.
struct FakePlay final : IShootModePlay {
    // Borrowed from the fixture. It must be set before the play is used, as the logging methods
    // write straight through it.
    std::vector<std::string>* log = nullptr;
    engine::SceneObject* board = nullptr;
    std::function<void()> onStartLoop;
    // The last shot's signal. It stays open until the arrival is handled, so tests step frames
    // until it completes; the next StartLoop replaces it.
    AsyncSemaphorePtr loopSignal;
    BubbleComponent* exploded = nullptr;
    Vector3 direction;

    play::Session* GetSession() override { return nullptr; }
    // Keeps the signal without notifying it. Completing it is left to whatever handles the
    // arrival: CalculateExplosive for a landed bubble, OnInvalidateShoot for a bubble that finds
    // no place.
    void StartLoop(AsyncSemaphorePtr chainSignal, bool collected) override {
        log->push_back(collected ? "StartLoop collected" : "StartLoop");
        loopSignal = std::move(chainSignal);
        if (onStartLoop) {
            onStartLoop();
        }
    }
    // Notifies at once, as if the explosion took no time, and keeps the shot direction so that a
    // test can check the last leg of the path.
    void CalculateExplosive(BubbleComponent& bubble, Vector3 shot, AsyncSemaphorePtr semaphore) override {
        log->push_back("CalculateExplosive");
        exploded = &bubble;
        direction = shot;
        semaphore->Notify();
    }
    void OnInvalidateShoot(AsyncSemaphorePtr semaphore) override {
        log->push_back("OnInvalidateShoot");
        semaphore->Notify();
    }
    void InterruptedComb() override { log->push_back("InterruptedComb"); }
    void ClearBombComb() override { log->push_back("ClearBombComb"); }
    void ClearRocketComb() override { log->push_back("ClearRocketComb"); }
    void OnCombSuccessive(bool skill) override {
        log->push_back(skill ? "OnCombSuccessive skill" : "OnCombSuccessive");
    }
    void SetGuideStep(int value) override { log->push_back("SetGuideStep " + std::to_string(value)); }
    engine::SceneObject* BoardComponent() override { return board; }
};

/// A play whose bubbles leave the table when they burst.
class ModeSession : public FieldSession {
public:
    BubbleTable* table = nullptr;
    // Takes the bubble off the table at once, so the cell of a burst air bubble is free for the
    // bullet that burst it.
    void ClearBubble(BubbleComponent& bubble) override { table->ClearBubble(bubble.ID); }
    void IncrementBubbleScore(Vector3, int, int) override {}
    int FallingBatterCount() const override { return 0; }
    int StartFalling() override { return 1; }
    void CheckParasitic(Chain&, LoopTransaction&) override {}
    engine::Task<void> LoopChecking(bool) override { co_return; }
    engine::Task<void> PostEffect() override { co_return; }
};

struct ShootModeTest : game::testing::HubTest {
    BubbleTable table;
    // Owns the bubbles. The table is given plain pointers, so a bubble stays here after it has
    // left the table; a test can still read the State of one that burst.
    std::vector<std::unique_ptr<BubbleComponent>> bubbles;
    // Shared by the fake play, the fake controllers and the service hooks, so its order is the
    // order of calls across them.
    std::vector<std::string> log;
    std::vector<int> explosions;   ///< colours of the bullet bursts
    std::vector<LevelProps> costs; ///< ID_COST_PROP
    int hideAds = 0;
    PlayPools pools;
    GameManager* manager = nullptr;
    engine::SceneObject* board = nullptr;
    ModeGun* gun = nullptr;
    ShootModeStateMachine* machine = nullptr;
    // Owned by the machine once SetUp has passed it to SetPlay; this pointer only looks at it.
    FakePlay* play = nullptr;
    FakeControllers controllers;
    std::vector<ScopedEventConnection> connections;

    // The order counts. The table and the service hooks come first, then the scene objects, then
    // the play and the controllers, and only then the first engine step, so that they are in place
    // when Start enters the bubble mode. The bullet's colour, the state and the empty log are set
    // after that step, which could otherwise leave its own traces in them.
    void SetUp() override {
        BubbleScreen::Configure(ScreenFacts{});
        FieldContext::Reset();
        FieldContext::SetCurrentTable(&table);
        play::PlayServices::Get().Clear();
        InstallServices();
        manager = &CreateHub();
        manager->SetGameState(GameState::STARTED);
        GameManager::Role()->CurrentLevel = 7;
        GameManager::GameData().BulletCount = 10;
        ExperimentModule::OpenKill = true;
        // The two speeds differ so that a booster given the wrong one shows up in its test.
        Quenmark::BulletSpeed = 30;
        Quenmark::RocketSpeed = 15;
        // LoopManager is one shared instance, so a loop left by an earlier test is cancelled
        // before a new session is saved.
        LoopManager::Instance().CancelLoopEvent();
        LoopManager::Instance().SaveLoopSession();
        EventBus::Instance().EnableCall(Events::GetPropPosition, Call<Vector3, LevelProps>::From([](LevelProps prop) {
                                            // Each button at its own x; the bomb's is BombButton.
                                            return Vector3{static_cast<float>(prop) - 4, BombButton.y, 0};
                                        }));
        GameSettings settings;
        settings.propSettings = PropSettings{"prefab_selection", "prefab_click", std::vector<PropConfig>{}};
        PropsManager::SaveSettings(&settings);
        FallingSettings falling;
        falling.horizonOffset = HorizonOffset;
        FallingManager::SetSettings(falling);
        connections.push_back(EventBus::Instance().Register<LevelProps>(
            Events::ID_COST_PROP, EventCallback<LevelProps>::From([this](LevelProps prop) { costs.push_back(prop); })));
        connections.push_back(
            EventBus::Instance().Register<>(Events::ID_HIDE_BULLET_ADS, EventCallback<>::From([this] { ++hideAds; })));

        // A landed bullet becomes a bubble through this hook. Sending it to Put means the table
        // knows it and the fixture owns it.
        pools.PlaceStaticBubble = [this](int id, int color) { return Put(id, static_cast<BubbleColor>(color)); };
        pools.PlayBubbleExplose = [this](int color, Vector3) { explosions.push_back(color); };
        play::PlayServices::Get().ObjectPools = [this]() -> PlayPools* { return &pools; };

        board = engine::SceneObject::Create("Board");
        board->SetPosition({0, -4, 0});
        auto* object = engine::SceneObject::Create("Shooter");
        object->SetPosition({0, -7, 0});
        // Both children stand under the shooter before ModeGun is added, as nothing here hands the
        // gun its bullets.
        for (const char* name : {"Bullet", "NextBullet"}) {
            auto* bullet = engine::SceneObject::Create(name);
            bullet->SetParent(object);
            bullet->AddComponent<engine::SpriteRenderer>();
            bullet->AddComponent<BulletComponent>();
        }
        gun = object->AddComponent<ModeGun>();
        machine = gun->shootModeStateMachine.Get();
        auto fake = std::make_unique<FakePlay>();
        play = fake.get();
        play->log = &log;
        play->board = board;
        machine->SetPlay(std::move(fake));
        controllers.Install(*machine, &log);
        engine.Step(); // Start: the bubble mode
        gun->TargetBullet()->SetData(static_cast<int>(BubbleColor::BLUE));
        gun->State = State::PREPARED;
        log.clear();
    }
    // Undoes what outlives the fixture: event callbacks, hooks that capture it, running tweens,
    // the manager's session and the static speeds. The connections go first, since their callbacks
    // write into members.
    void TearDown() override {
        connections.clear();
        EventBus::Instance().DisableCall(Events::GetPropPosition);
        FallingManager::SetSettings(std::nullopt);
        play::PlayServices::Get().ObjectPools = nullptr;
        play::PlayServices::Get().Clear();
        engine::Tweens::KillAll();
        if (manager != nullptr) {
            manager->SetSession(nullptr);
        }
        FieldContext::Reset();
        Quenmark::BulletSpeed = 0;
        Quenmark::RocketSpeed = 0;
    }

    void InstallServices() {
        play::PlayServices& s = play::PlayServices::Get();
        // Logs the sounds of the modes by name and drops the others, so an unrelated sound cannot
        // break a comparison of the log.
        FieldServices::Get().PlaySound = [this](SoundId sound, int, int) {
            static const std::map<SoundId, const char*> names{{SoundId::BubbleEmission, "OnBubbleEmission"},
                                                              {SoundId::BmobSkillTouch, "OnBmobSkillTouch"},
                                                              {SoundId::RainbowSkillTouch, "OnRainbowSkillTouch"},
                                                              {SoundId::HLaserTouch, "OnHLaserTouch"},
                                                              {SoundId::HLaserShoot, "OnHLaserShoot"},
                                                              {SoundId::RocketTouch, "OnRocketTouch"},
                                                              {SoundId::RocketShoot, "OnRocketShoot"},
                                                              {SoundId::RocketFly, "OnRocketFly"}};
            if (const auto it = names.find(sound); it != names.end()) {
                log.emplace_back(it->second);
            }
        };
        s.ToggleMenu = [this](bool show, bool cancel) {
            log.push_back(std::string("ToggleMenu ") + (show ? "shown" : "hidden") + (cancel ? " cancel" : ""));
        };
        analytics->freeBooster = [this](const std::string& use) { log.push_back(use); };
        s.NewUserSeatPosition = [this](int seat) { log.push_back("SeatPosition " + std::to_string(seat)); };
        s.NewUserIsRemove = [this](bool removed) { log.push_back(removed ? "isRemove true" : "isRemove false"); };
    }

    BubbleComponent* Put(int id, BubbleColor color) {
        auto bubble = std::make_unique<BubbleComponent>();
        // The id is set before AddBubble, which is given no cell of its own and has to take it
        // from the bubble.
        bubble->ID = id;
        bubble->ColorType = color;
        bubble->State = BubbleState::HANG;
        table.AddBubble(bubble.get());
        bubbles.push_back(std::move(bubble));
        return bubbles.back().get();
    }

    // World position: the board's position plus the cell's local one. This holds only while the
    // board is neither turned nor scaled, as in SetUp.
    Vector3 CellCentre(int id) const {
        return board->position() + BubbleComponent::GetLocalPosition(CellExtension::Row(id), CellExtension::Column(id));
    }

    // A start at the gun, a bounce at (1.5, -3) and a raw last point. The mode moves that last
    // point to the cell or to the bottom line, so path[1] is where the corrected last leg begins.
    std::vector<Vector3> Path() const { return {gun->gameObject()->position(), {1.5f, -3, 0}, {0.5f, 1, 0}}; }

    /// Arms a mode from a ready shooter and fires along the path.
    bool Fire(ShooterMode mode, std::vector<Vector3> path) {
        // An earlier shot leaves the gun IDLE, and a mode entered from there would not count as
        // entered by a ready shooter.
        gun->State = State::PREPARED;
        machine->EnterState(mode);
        // Drops the entries made while arming, so what remains belongs to the shot.
        log.clear();
        gun->State = State::SHOOTING;
        return machine->Shoot(std::move(path));
    }

    template <typename Condition>
    bool StepUntil(Condition condition, int frames = 300) {
        // The condition is tried before each step, so one that already holds costs no frame. The
        // default of 300 frames at 1/60 covers 5 seconds of game time; after that the last line
        // returns false and the caller's assertion fails.
        for (int i = 0; i < frames && !condition(); ++i) {
            engine.Step(1.0f / 60);
        }
        return condition();
    }

    // The bomb button's height of -6, plus 108 canvas units turned into world units, plus the
    // falling settings' offset of 0.5. The modes must reach the same sum from the values that
    // SetUp puts into the GetPropPosition event and FallingManager.
    static float BottomLine() { return BombButton.y + BubbleScreen::CanvasDimension2PhysicSize(108) + HorizonOffset; }
};

// ---- The machine --------------------------------------------------------------------------------

TEST_F(ShootModeTest, ArmingABoosterHoldsAReadyShooterInSwitchUntilItIsShown) {
    // Makes the fake keep the entry callback in heldEntry, so the moment between arming and the
    // end of the entry can be checked.
    controllers.bomb->holdEntry = true;
    machine->EnterState(ShooterMode::Bomb);
    EXPECT_EQ(machine->CurrentMode(), ShooterMode::Bomb);
    EXPECT_EQ(gun->State, State::SWITCH) << "no aim or swap while the booster shows";
    EXPECT_EQ(
        log, (std::vector<std::string>{"ToggleMenu hidden cancel", "bomb EnterSceneWithCallback", "OnBmobSkillTouch"}));
    controllers.bomb->heldEntry();
    EXPECT_EQ(gun->State, State::PREPARED);

    // From the round end (not ready) the mode changes without touching the shooter's state.
    log.clear();
    gun->State = State::IDLE;
    gun->TargetBullet()->gameObject()->SetActive(false);
    machine->EnterState(ShooterMode::Bubble);
    EXPECT_EQ(machine->CurrentMode(), ShooterMode::Bubble);
    EXPECT_EQ(gun->State, State::IDLE);
    EXPECT_EQ(log, (std::vector<std::string>{"bomb ResetSkillState", "ToggleMenu shown cancel"}));
    EXPECT_TRUE(gun->TargetBullet()->gameObject()->activeSelf()) << "the bubble mode shows the bullet";
}

// Checked from two modes, the starting bubble mode and a booster. A repeated entry must not toggle
// the menu, call the controller or leave the shooter in SWITCH.
TEST_F(ShootModeTest, EnteringTheCurrentModeDoesNothing) {
    machine->EnterState(ShooterMode::Bubble);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(gun->State, State::PREPARED);

    machine->EnterState(ShooterMode::Nectar);
    log.clear();
    gun->State = State::PREPARED;
    machine->EnterState(ShooterMode::Nectar);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(gun->State, State::PREPARED);
}

// Going from Kill to Bubble resets the flurry's controller and skips the bubble mode's own entry,
// so the menu stays untouched and a hidden bullet stays hidden. The shooter must still come back
// from SWITCH to PREPARED.
TEST_F(ShootModeTest, LeavingTheFlurryShowsNoModeButFreesTheShooter) {
    machine->EnterState(ShooterMode::Kill);
    EXPECT_EQ(log, (std::vector<std::string>{"ToggleMenu hidden", "kill EnterSceneWithCallback"}));
    EXPECT_EQ(gun->State, State::PREPARED);

    log.clear();
    gun->TargetBullet()->gameObject()->SetActive(false);
    machine->EnterState(ShooterMode::Bubble);
    EXPECT_EQ(machine->CurrentMode(), ShooterMode::Bubble);
    EXPECT_EQ(log, std::vector<std::string>{"kill ResetSkillState"}) << "the bubble mode's Enter is skipped";
    EXPECT_FALSE(gun->TargetBullet()->gameObject()->activeSelf());
    EXPECT_EQ(gun->State, State::PREPARED) << "not left in SWITCH, where it could never aim again";
}

TEST_F(ShootModeTest, AModeWithoutItsControllerIsRefused) {
    machine->bombController.Reset();
    machine->killController.Reset();
    machine->EnterState(ShooterMode::Bomb);
    EXPECT_EQ(machine->CurrentMode(), ShooterMode::Bubble);
    EXPECT_EQ(gun->State, State::PREPARED);
    EXPECT_TRUE(log.empty()) << "the bubble mode is not quit";

    gun->SwitchShootMode(ShooterMode::Bomb);
    EXPECT_TRUE(gun->TargetBullet()->gameObject()->activeSelf()) << "the bullet stays in the gun";
    EXPECT_TRUE(gun->CanEnterShootMode(ShooterMode::Rocket));
    EXPECT_FALSE(gun->CanEnterShootMode(ShooterMode::MultiShot));
    EXPECT_FALSE(gun->CanEnterShootMode(ShooterMode::Default));

    // The final flurry's trigger does not start a flurry that cannot fly: the play goes on.
    Put(Id(0, 0), BubbleColor::RED);
    Put(Id(0, 4), BubbleColor::BLUE);
    GameManager::GameData().SetBubblesCount(2);
    EXPECT_FALSE(gun->StartKill());
    // The refusal must come before the event that hides the ads, or the ads would go while play
    // continues.
    EXPECT_EQ(hideAds, 0);
    EXPECT_EQ(machine->CurrentMode(), ShooterMode::Bubble);

    machine->killController = controllers.kill;
    EXPECT_TRUE(gun->StartKill());
    EXPECT_EQ(machine->CurrentMode(), ShooterMode::Kill);
}

TEST_F(ShootModeTest, ABoosterEntryLightsItsButton) {
    engine::SceneObject* effect = machine->SkillClickEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(effect->parent(), nullptr) << "placed at the root of the scene";

    machine->EnterState(ShooterMode::Laser);
    EXPECT_TRUE(effect->activeSelf());
    // The x follows the rule in SetUp's GetPropPosition hook, the prop's value minus 4, so a
    // highlight on the wrong button is caught.
    EXPECT_EQ(effect->position(), (Vector3{static_cast<float>(LevelProps::Laser) - 4, BombButton.y, 0}));

    effect->SetActive(false);
    machine->EnterState(ShooterMode::Laser);
    EXPECT_FALSE(effect->activeSelf()) << "the current mode: not even the highlight";
    machine->EnterState(ShooterMode::Kill);
    EXPECT_FALSE(effect->activeSelf()) << "the flurry has no button";
}

// The cascade waits on the signal, so without a session the calls still have to release it, or the
// wait would never end.
TEST_F(ShootModeTest, WithoutAPlayTheShotsSignalIsStillReleased) {
    SessionShootModePlay none; // the game manager has no play session
    ASSERT_EQ(none.GetSession(), nullptr);
    BubbleComponent* bubble = Put(Id(1, 1), BubbleColor::RED);
    auto landed = std::make_shared<AsyncSemaphore>();
    none.StartLoop(landed, true);
    none.CalculateExplosive(*bubble, {0, 1, 0}, landed);
    EXPECT_TRUE(landed->IsCompleted());
    auto missed = std::make_shared<AsyncSemaphore>();
    none.OnInvalidateShoot(missed);
    EXPECT_TRUE(missed->IsCompleted());
}

// ---- The bubble shot ----------------------------------------------------------------------------

TEST_F(ShootModeTest, ABubbleShotStartsTheCascadeThenLandsOnItsSeat) {
    const int seat = Id(1, 4);
    gun->Aim(Id(0, 4), seat);
    BulletComponent* bullet = gun->TargetBullet();
    // Starts as true, so the test also fails if the hook never runs.
    bool flyingAtLoopStart = true;
    play->onStartLoop = [&] { flyingAtLoopStart = bullet->MoveTween().IsActive(); };
    const int consumed = GameManager::Role()->ConsumeBullets;
    const std::vector<Vector3> path = Path();

    gun->State = State::SHOOTING;
    ASSERT_TRUE(machine->Shoot(path));
    EXPECT_EQ(log, (std::vector<std::string>{"OnBubbleEmission", "StartLoop collected"}));
    EXPECT_FALSE(flyingAtLoopStart) << "the loop starts before the bullet moves";
    EXPECT_TRUE(bullet->MoveTween().IsActive());

    ASSERT_TRUE(StepUntil([&] { return play->exploded != nullptr; }));
    EXPECT_EQ(GameManager::GameData().BulletCount, 9);
    EXPECT_EQ(GameManager::Role()->ConsumeBullets, consumed + 1);
    EXPECT_EQ(gun->shownCounts.back(), 9);
    EXPECT_EQ(gun->recoveries, 1);
    EXPECT_EQ(gun->State, State::IDLE);
    BubbleComponent* placed = table.GetBubble(seat);
    ASSERT_EQ(placed, play->exploded);
    EXPECT_EQ(placed->ColorType, BubbleColor::BLUE);
    EXPECT_EQ(bullet->Data(), 0);
    EXPECT_FALSE(LoopManager::Instance().Ignored(seat));
    // The direction is the last leg after correction, from path[1] to the cell's centre, and not
    // to the raw end point (0.5, 1).
    const Vector3 end = CellCentre(seat);
    EXPECT_NEAR(play->direction.x, end.x - path[1].x, 1e-4f);
    EXPECT_NEAR(play->direction.y, end.y - path[1].y, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"OnBubbleEmission", "StartLoop collected",
                                             "SeatPosition " + std::to_string(seat), "CalculateExplosive"}));
    EXPECT_TRUE(play->loopSignal->IsCompleted());
}

TEST_F(ShootModeTest, ABulletWhoseSeatWasTakenBurstsAndStillCosts) {
    const int seat = Id(1, 4);
    gun->Aim(Id(0, 4), seat);
    gun->State = State::SHOOTING;
    ASSERT_TRUE(machine->Shoot(Path()));
    // The bullet is already under way here, so the seat has to be looked at again on arrival.
    BubbleComponent* other = Put(seat, BubbleColor::RED); // arrives during the flight

    ASSERT_TRUE(StepUntil([&] { return play->loopSignal->IsCompleted(); }));
    EXPECT_EQ(log.back(), "OnInvalidateShoot");
    EXPECT_EQ(play->exploded, nullptr);
    EXPECT_EQ(explosions, std::vector<int>{static_cast<int>(BubbleColor::BLUE)});
    EXPECT_EQ(gun->TargetBullet()->Data(), 0);
    EXPECT_EQ(GameManager::GameData().BulletCount, 9);
    EXPECT_EQ(table.GetBubble(seat), other);
}

TEST_F(ShootModeTest, AShotOnAnAirBubbleBurstsItAndTakesItsCell) {
    // Bursting the air bubble goes through the field session, so this test needs one whose
    // ClearBubble empties the cell.
    auto* object = engine::SceneObject::Create("Session");
    auto* session = object->AddComponent<ModeSession>();
    session->table = &table;
    manager->SetSession(session);
    const int seat = Id(1, 4);
    BubbleComponent* air = Put(seat, BubbleColor::Air);
    gun->Aim(Id(0, 4), seat);
    gun->State = State::SHOOTING;
    ASSERT_TRUE(machine->Shoot(Path()));

    ASSERT_TRUE(StepUntil([&] { return play->exploded != nullptr; }));
    EXPECT_EQ(air->State, BubbleState::BOOM) << "committed to the cascade as a hit";
    BubbleComponent* placed = table.GetBubble(seat);
    ASSERT_NE(placed, air);
    EXPECT_EQ(placed, play->exploded);
    EXPECT_EQ(placed->ColorType, BubbleColor::BLUE);
    EXPECT_FALSE(LoopManager::Instance().Ignored(seat)) << "the new bubble can burst in this loop";
}

TEST_F(ShootModeTest, ThePathEndsOnTheCellOrTheBottomLine) {
    const float y = BottomLine();
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int cell;
        Vector3 end;
    };
    // In the second case the last leg runs from (2, 0) to (1, 2): x falls by 1 while y rises by 2,
    // so x = 2 - y / 2 at height y, and y = -4 would give x = 4. A vertical leg keeps its x. A
    // flat one never meets the line, and a path of two points has its end left alone.
    const Case cases[] = {
        {"a cell: its centre on the board", {{0, -5}, {1, 0}, {2, 3}}, Id(2, 5), CellCentre(Id(2, 5))},
        {"no cell: the last segment meets the line", {{0, -5}, {2, 0}, {1, 2}}, -1, {2 - y / 2, y, 0}},
        {"no cell, two points: unchanged", {{0, -5}, {1, 2}}, -1, {1, 2}},
        {"no cell, vertical: straight down from the start", {{0, -5}, {1.5f, 0}, {1.5f, 4}}, -1, {1.5f, y, 0}},
        {"no cell, flat: unchanged", {{0, -5}, {1, 0}, {3, 0}}, -1, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CorrectPathEnd edits the path in place, so it gets a copy and c.points stays as the
        // reference.
        std::vector<Vector3> points = c.points;
        ShootModeBase::CorrectPathEnd(points, c.cell, board);
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            EXPECT_EQ(points[i], c.points[i]);
        }
        EXPECT_NEAR(points.back().x, c.end.x, 1e-4f);
        EXPECT_NEAR(points.back().y, c.end.y, 1e-4f);
        EXPECT_EQ(points.back().z, 0);
    }
}

// With no cell to land on, the shot still costs its bullet, 10 to 9, and still ends through
// OnInvalidateShoot, so the cascade is not left waiting.
TEST_F(ShootModeTest, ASeatlessBubbleShotEndsOnTheBottomLineAndPlacesNothing) {
    gun->Aim(-1, -1);
    gun->State = State::SHOOTING;
    ASSERT_TRUE(machine->Shoot(Path()));
    ASSERT_TRUE(StepUntil([&] { return play->loopSignal->IsCompleted(); }));
    EXPECT_NEAR(gun->TargetBullet()->gameObject()->position().y, BottomLine(), 1e-3f);
    EXPECT_EQ(log.back(), "OnInvalidateShoot");
    EXPECT_EQ(GameManager::GameData().BulletCount, 9);
}

// ---- Boosters -----------------------------------------------------------------------------------

TEST_F(ShootModeTest, BoostersLandOnTheirCellAndRunTheirSkill) {
    struct Case {
        ShooterMode mode;
        FakeSkillController* controller;
        int cell; ///< the laser uses the hit cell, the others the landing seat
        // What IsShopActive answers for this case. When true the shot also takes one bullet, on
        // top of the booster itself.
        bool storeActive;
        std::vector<std::string> before;
    };
    const int seat = Id(2, 4);
    const int track = Id(3, 5);
    GameManager::Role()->tempBlombCount = 1;
    // seat and track are different cells, so a mode that reads the wrong field of the target ends
    // on the wrong centre. Only the nectar case runs with an active store, so it alone goes from
    // 10 bullets to 9.
    const Case cases[] = {
        {ShooterMode::Bomb,
         controllers.bomb,
         track,
         false,
         {"InterruptedComb", "UseFreeBmob 8", "ClearBombComb", "StartLoop", "bomb Shoot"}},
        {ShooterMode::Nectar,
         controllers.nectar,
         track,
         true,
         {"InterruptedComb", "SetGuideStep 0", "StartLoop", "nectar Shoot"}},
        {ShooterMode::Laser,
         controllers.laser,
         seat,
         false,
         {"InterruptedComb", "SetGuideStep 0", "OnHLaserShoot", "StartLoop", "laser Shoot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        FoundationServices::Get().IsShopActive = [active = c.storeActive] { return active; };
        GameManager::GameData().BulletCount = 10;
        costs.clear();
        gun->Aim(seat, track);
        ASSERT_TRUE(Fire(c.mode, Path()));
        EXPECT_EQ(log, c.before);
        EXPECT_EQ(c.controller->speed, Quenmark::BulletSpeed);
        const Vector3 centre = CellCentre(c.cell);
        EXPECT_NEAR(c.controller->points.back().x, centre.x, 1e-4f);
        EXPECT_NEAR(c.controller->points.back().y, centre.y, 1e-4f);

        // The flight ends only on this call; the skill and the booster's cost follow from it.
        c.controller->Arrive();
        ASSERT_TRUE(StepUntil([&] { return play->loopSignal->IsCompleted(); }));
        EXPECT_EQ(c.controller->skillCell, c.cell);
        EXPECT_EQ(costs, std::vector<LevelProps>{ShooterModeExtension::Prop(c.mode)});
        EXPECT_EQ(GameManager::GameData().BulletCount, c.storeActive ? 9 : 10);
        EXPECT_EQ(gun->State, State::IDLE);
        gun->State = State::IDLE;
        machine->EnterState(ShooterMode::Bubble);
    }
    // TearDown above leaves FoundationServices alone, so the hook is removed here.
    FoundationServices::Get().IsShopActive = nullptr;
}

// The first shot has a selection: its combo is counted before the flight and its bubbles go to the
// controller. The second has none, since the first shot emptied the list, so InterruptedComb comes
// only after the arrival.
TEST_F(ShootModeTest, ARocketArrivalCountsOnlyWhileTheShotIsFiring) {
    BubbleComponent* selected = Put(Id(0, 2), BubbleColor::RED);
    gun->Select({selected});
    ASSERT_TRUE(Fire(ShooterMode::Rocket, Path()));
    EXPECT_EQ(log, (std::vector<std::string>{"OnCombSuccessive skill", "OnRocketShoot", "OnRocketFly",
                                             "ClearRocketComb", "StartLoop", "rocket Shoot"}));
    EXPECT_EQ(controllers.rocket->results, std::vector<BubbleComponent*>{selected});
    EXPECT_TRUE(gun->SkillEffects().empty());
    EXPECT_EQ(controllers.rocket->speed, Quenmark::RocketSpeed);

    gun->State = State::IDLE; // the shot was called off meanwhile
    controllers.rocket->Arrive();
    engine.StepFrames(5);
    EXPECT_TRUE(costs.empty());
    EXPECT_FALSE(play->loopSignal->IsCompleted());

    // Without a selection the combo ends at the arrival; the controller committed the hits.
    log.clear();
    gun->State = State::SHOOTING;
    ASSERT_TRUE(machine->Shoot(Path()));
    controllers.rocket->Arrive();
    ASSERT_TRUE(StepUntil([&] { return play->loopSignal->IsCompleted(); }));
    EXPECT_EQ(costs, std::vector<LevelProps>{LevelProps::Rocket});
    EXPECT_EQ(log, (std::vector<std::string>{"OnRocketShoot", "OnRocketFly", "ClearRocketComb", "StartLoop",
                                             "rocket Shoot", "InterruptedComb", "isRemove false"}));
    EXPECT_EQ(controllers.rocket->skillCell, -100) << "no DoSkill for the rocket";
}

// ---- The final flurry ---------------------------------------------------------------------------

TEST_F(ShootModeTest, TheFlurryGroupsTheBoardIntoNearbyClusters) {
    // Row 2: a pair, a single three cells away and a single at the far edge with a special
    // bubble below it; a lone special bubble elsewhere.
    for (auto [column, color] : {std::pair{2, BubbleColor::RED}, std::pair{3, BubbleColor::BLUE},
                                 std::pair{6, BubbleColor::GREEN}, std::pair{10, BubbleColor::RED}}) {
        Put(Id(2, column), color);
    }
    // Looked up through GetNeighbors, so the test does not depend on how odd rows are shifted. If
    // two neighbours lie in row 3, the later one is used.
    int touching = -1;
    for (int cell : BubbleExtension::GetNeighbors(2, 10)) {
        if (CellExtension::Row(cell) == 3) {
            touching = cell;
        }
    }
    ASSERT_GE(touching, 0);
    Put(touching, BubbleColor::PAINT);
    Put(Id(6, 0), BubbleColor::PAINT);

    const auto at = [&](int id) { return table.GetBubble(id)->WorldPosition(); };
    // The pair's centre lies at column 2.5, so (2, 6) is 3.5 columns away and within reach. The
    // centre of those three lies at (2 + 3 + 6) / 3 = 3.67, so (2, 10) is 6.33 columns away and
    // starts a cluster of its own.
    const Vector3 pair = (at(Id(2, 2)) + at(Id(2, 3))) * 0.5f;
    // The distance assertions guard the layout: if a new MergeDistance or cell size breaks it,
    // they fail before the grouping itself is blamed.
    ASSERT_LE(Vector3::Distance(at(Id(2, 6)), pair), ShootKillMode::MergeDistance);
    const Vector3 merged = (at(Id(2, 2)) + at(Id(2, 3)) + at(Id(2, 6))) * (1.0f / 3);
    ASSERT_GT(Vector3::Distance(at(Id(2, 10)), merged), ShootKillMode::MergeDistance);

    const std::vector<ShootKillBubbleCount> clusters = ShootKillMode::GroupClusters(table);
    // The special bubble at (6, 0) has no plain neighbour, so it is in neither cluster.
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].ids, (std::vector<int>{Id(2, 2), Id(2, 3), Id(2, 6)}));
    EXPECT_NEAR(clusters[0].position.x, merged.x, 1e-4f);
    EXPECT_NEAR(clusters[0].position.y, merged.y, 1e-4f);
    EXPECT_EQ(clusters[1].ids, (std::vector<int>{Id(2, 10), touching})) << "a special bubble joins its neighbour";
}

TEST_F(ShootModeTest, TheFlurryStrikesItsClustersOrEndsAtOnceWithoutThem) {
    Put(Id(0, 0), BubbleColor::PAINT); // special bubbles only
    Put(Id(0, 5), BubbleColor::PAINT);
    gun->Aim(-1, Id(1, 1));
    const int bullets = GameManager::GameData().BulletCount;
    ASSERT_TRUE(Fire(ShooterMode::Kill, {}));
    EXPECT_EQ(controllers.kill->shots, 0) << "no flight without a cluster";
    EXPECT_TRUE(controllers.kill->bubbleIds.empty());
    // Nothing calls Arrive here, so the mode itself must finish the shot and release the signal.
    ASSERT_TRUE(StepUntil([&] { return play->loopSignal->IsCompleted(); }));
    EXPECT_EQ(controllers.kill->skillCell, -100);
    EXPECT_EQ(gun->State, State::IDLE);

    // One ordinary bubble is enough for a cluster, so the next shot does fly.
    Put(Id(0, 8), BubbleColor::RED);
    gun->State = State::SHOOTING;
    ASSERT_TRUE(machine->Shoot({}));
    ASSERT_EQ(controllers.kill->shots, 1);
    EXPECT_TRUE(controllers.kill->points.empty());
    ASSERT_EQ(controllers.kill->bubbleIds.size(), 1u);
    controllers.kill->Arrive();
    ASSERT_TRUE(StepUntil([&] { return play->loopSignal->IsCompleted(); }));
    EXPECT_EQ(controllers.kill->skillCell, Id(1, 1));
    EXPECT_TRUE(costs.empty());
    EXPECT_EQ(GameManager::GameData().BulletCount, bullets) << "the flurry costs no bullet";
}

} // namespace
} // namespace game::test
