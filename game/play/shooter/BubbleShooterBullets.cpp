// The state half of the shooter: the bullet queue, swapping, and the pacing of a shot through the
// round stages.

#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/ExperimentModule.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/EnumTaskType.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/levels/CoinLevelManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/BulletFactory.h"
#include "game/play/shooter/PlayPools.h"
#include "game/play/shooter/TrackMode.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "game/play/shooter/modes/ShooterModeExtension.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace game {

using namespace BubbleColorExtension;
using namespace TrackModeExtension;
using Components::Handler;

namespace {

// Drives the shooter through `State`: a load takes it from IDLE to PRODUCT, PREPARED lets the
// player swap, change mode or fire, and SHOOTING lasts until ShootCompleted puts it back to IDLE.
// Two bullet objects serve as current and next; they trade roles on each load or swap, while
// colours are drawn by BulletFactory. Firing runs as detached coroutines that wait on
// `_lastSemaphore`, so round stages follow one another. OnRoundCompleted then loads or restores
// the gun and, once it is PREPARED, AfterReady decides between the flurry and the few-bullets
// warning.
GameData& Data() { return GameManager::GameData(); }

// Tolerates a missing track, so callers can pass the handle's result straight in.
void SetTrack(TrackRender2* track, int color) {
    if (track != nullptr) {
        track->SetTrackMode(ToTrackMode(static_cast<BubbleColor>(color)));
    }
}

} // namespace

// Resolves the handle on each call and may give null, which is why callers test the result before
// using it.
BulletComponent* BubbleShooter::TargetBullet() const noexcept { return _targetBullet.Get(); }
BulletComponent* BubbleShooter::NextBullet() const noexcept { return _nextBullet.Get(); }

// Zero means either no bullet object or one whose colour has been cleared; the two cases look the
// same to callers.
int BubbleShooter::GetCurrentBulletColor() const noexcept {
    const BulletComponent* bullet = TargetBullet();
    return bullet != nullptr ? bullet->Data() : 0;
}

int BubbleShooter::GetNextBulletColor() const noexcept {
    const BulletComponent* bullet = NextBullet();
    return bullet != nullptr ? bullet->Data() : 0;
}

// The handle is stored before the event is posted, because the colour sent is read back through it
// and must be the new bullet's.
void BubbleShooter::SetTargetBulletComponent(BulletComponent* bullet) {
    _targetBullet = bullet;
    EventBus::Instance().PostEvent<int>(Events::ID_CHANGE_BULLET, GetCurrentBulletColor());
}

// Binds the two slots by child name. A child that is not found leaves its handle as it was, and
// the loading methods then return early on null.
void BubbleShooter::InitBulletAbout() {
    if (engine::SceneObject* child = gameObject()->FindChild("Bullet"); child != nullptr) {
        _targetBullet = child->GetComponent<BulletComponent>();
    }
    if (engine::SceneObject* child = gameObject()->FindChild("NextBullet"); child != nullptr) {
        _nextBullet = child->GetComponent<BulletComponent>();
    }
}

// Swaps roles, not data: each object keeps its own colour and position, so callers must move the
// objects themselves. The next slot is written first, so listeners of the change event already see
// both roles exchanged.
void BubbleShooter::ExchangeBullets() {
    BulletComponent* oldCurrent = TargetBullet();
    BulletComponent* oldNext = NextBullet();
    _nextBullet = oldCurrent;
    SetTargetBulletComponent(oldNext);
}

// ---- Colours ------------------------------------------------------------------------------------

void BubbleShooter::SetNextBullet(int next) {
    // Both bullets are needed, since the draw weighs the current colour along with the requested
    // one.
    BulletComponent* target = TargetBullet();
    BulletComponent* nextBullet = NextBullet();
    if (target == nullptr || nextBullet == nullptr) {
        return;
    }
    // A copy that DrawNextColor may rewrite through its reference parameter. Comparing it with the
    // bullet's data afterwards shows whether the draw also changed the current colour.
    int current = target->Data();
    const int color = DrawNextColor(current, next);
    nextBullet->SetData(color);
    if (target->Data() != current) {
        SetCurrentBullet(current);
    }
}

// Redraws from the colours already loaded, where SetNextBullet starts from a requested one. Each
// bullet is written only if its colour came out different, so an unchanged draw leaves both
// untouched.
void BubbleShooter::RefreshBullet() {
    BulletComponent* target = TargetBullet();
    BulletComponent* nextBullet = NextBullet();
    if (target == nullptr || nextBullet == nullptr) {
        return;
    }
    int current = target->Data();
    const int next = nextBullet->Data();
    const int color = DrawNextColor(current, next);
    if (color != next) {
        nextBullet->SetData(color);
    }
    if (target->Data() != current) {
        SetCurrentBullet(current);
    }
}

// `current` is an in-out argument: the factory can replace the loaded colour as well as return the
// next one. The experiment's variant also takes the gun position, the raycast mask and 90 minus
// the aim limit, so a limit of 15 passes 75.
int BubbleShooter::DrawNextColor(int& current, int next) const {
    if (ExperimentModule::isBulletAlgoOpen) {
        return BulletFactory::newProductBubble(current, next, gameObject()->position().xy(), _raycastLayerMask,
                                               90 - AimLimit());
    }
    return BulletFactory::Product(current, next);
}

// Does nothing if the colour is unchanged. Otherwise the bullet and the aiming track are
// recoloured together so they cannot disagree. The bullet object stays the same, so this does not
// go through SetTargetBulletComponent and its event.
void BubbleShooter::SetCurrentBullet(int currentColor) {
    BulletComponent* target = TargetBullet();
    if (target != nullptr && target->Data() != currentColor) {
        target->SetData(currentColor);
        SetTrack(trackRender.Get(), target->Data());
    }
}

// A skill mode decides the track's look by itself; `color` counts only in the other modes.
void BubbleShooter::SetRenderType(int color) {
    TrackRender2* track = trackRender.Get();
    if (track == nullptr) {
        return;
    }
    const ShooterMode mode = CurrentShooterMode();
    track->SetTrackMode(ShooterModeExtension::IsSkillMode(mode) ? ToTrackMode(mode)
                                                                : ToTrackMode(static_cast<BubbleColor>(color)));
}

// ---- Loading ------------------------------------------------------------------------------------

void BubbleShooter::ProductBullet() {
    // The next bullet must have its colour first, because the load below turns that same object
    // into the current bullet.
    SetNextBullet(0);
    PushLoopBullet(0, false);
}

void BubbleShooter::PushLoopBullet(int nextColor, bool isStart) {
    // Only an idle gun may load. This stops a second request from advancing the queue again while
    // a load is running or a bullet is ready.
    if (State != ShooterState::IDLE) {
        return;
    }
    BulletComponent* target = TargetBullet();
    // With nothing to load, the state stays IDLE, so a later call can still succeed once bullets
    // have been added.
    if (Data().BulletCount <= 0 || IsGameFinished()) {
        if (target != nullptr) {
            target->gameObject()->localPosition = SwitchTargetPoints[0];
        }
        return;
    }
    State = ShooterState::PRODUCT;
    // The freeze counts down once per load. From 2: the lock is shown and the count becomes 1; on
    // the next load it becomes 0 and the block below hides the lock again. SwitchBullet refuses to
    // swap until the count is 0.
    if (_iceShootSwitch > 0) {
        if (_iceShootSwitch <= 2) {
            if (engine::SceneObject* lock = GunLock(); lock != nullptr) {
                lock->SetActive(true);
            }
        }
        --_iceShootSwitch;
    }
    if (_iceShootSwitch == 0) {
        if (engine::SceneObject* lock = GunLock(); lock != nullptr) {
            lock->SetActive(false);
        }
    }
    // The halved angle also wears off per load: the setter receives one less each time until the
    // count is zero.
    if (_shooterAngleHalfCount > 0) {
        SetShooterAngleHalf(_shooterAngleHalfCount - 1);
    }
    // Emptied before the roles are exchanged, as this object becomes the next bullet. When only
    // one bullet is left it gets no new colour and so stays at 0.
    if (target != nullptr) {
        target->SetData(0);
    }
    // The opening load happens at once, without animation, and leaves the state at PRODUCT; the
    // callback in BoostBubbleGun later makes it PREPARED.
    if (isStart) {
        DoLoopBullet(nextColor, Data().BulletCount);
    } else {
        PlayLoopBulletAnimation(nextColor, Data().BulletCount);
    }
}

void BubbleShooter::LoadNextColor(int nextColor, int bulletCount) {
    // The count includes the bullet just moved into the gun, so 1 means nothing follows it. Only
    // the current colour is then checked and, if needed, replaced.
    if (bulletCount <= 1) {
        // The last bullet: the next slot stays empty.
        SetCurrentBullet(BulletFactory::CheckCurrentBullet(GetCurrentBulletColor()));
    } else if (nextColor <= 0) {
        // Zero or less asks for a drawn colour; a positive value is used exactly as given in the
        // branch below.
        SetNextBullet(nextColor);
    } else if (BulletComponent* next = NextBullet(); next != nullptr) {
        next->SetData(nextColor);
    }
}

void BubbleShooter::DoLoopBullet(int nextColor, int bulletCount) {
    if (TargetBullet() == nullptr || NextBullet() == nullptr) {
        return;
    }
    // The waiting bullet is placed in the firing slot before the exchange; afterwards NextBullet()
    // names the other object, the one emptied by PushLoopBullet.
    NextBullet()->gameObject()->localPosition = SwitchTargetPoints[0];
    ExchangeBullets();
    engine::SceneObject* next = NextBullet()->gameObject();
    if (!next->activeSelf()) {
        next->SetActive(true);
    }
    // Runs after the exchange so the track takes the colour of the new current bullet, and before
    // LoadNextColor, which may still correct both.
    SetRenderType(GetCurrentBulletColor());
    LoadNextColor(nextColor, bulletCount);
    NextBullet()->gameObject()->localPosition = SwitchTargetPoints[1];
}

// ---- Swapping -----------------------------------------------------------------------------------

void BubbleShooter::SwitchBullet() {
    // Swapping needs a ready, unfrozen gun in a running game and at least two bullets, since with
    // one left the next slot is empty.
    if (State != ShooterState::PREPARED || _iceShootSwitch != 0 || !IsGameRunning() || Data().BulletCount < 2) {
        return;
    }
    if (TargetBullet() == nullptr || NextBullet() == nullptr) {
        return;
    }
    // Leaving PREPARED before the animation starts makes a second tap fail the check above.
    State = ShooterState::SWITCH;
    if (const RoleComponent* role = GameManager::Role()) {
        // Levels are stored from zero and reported from one, so a stored 9 is sent as 10.
        Analytics::Get().SwitchBullt(role->CurrentLevel + 1);
    }
    PlaySwitchBulletAnimation();
}

// Completes the swap by exchanging roles, then recolours the track from the new current bullet
// before the hook tells others.
void BubbleShooter::FinishSwitch() {
    if (TargetBullet() == nullptr || NextBullet() == nullptr) {
        return;
    }
    ExchangeBullets();
    SetTrack(trackRender.Get(), GetCurrentBulletColor());
    hooks::Call(play::PlayServices::Get().BulletSwitched);
    // Another step may have changed the state during the animation; only a state still at SWITCH
    // is returned to PREPARED.
    if (State == ShooterState::SWITCH) {
        State = ShooterState::PREPARED;
    }
}

// Sets the freeze in loads, not in time. The lock shows at once for a positive count, and
// PushLoopBullet does the counting down.
void BubbleShooter::FreezingGunSwitch(int count) {
    _iceShootSwitch = count;
    if (engine::SceneObject* lock = GunLock(); lock != nullptr) {
        lock->SetActive(count > 0);
    }
}

// ---- Resets -------------------------------------------------------------------------------------

void BubbleShooter::StartCreateBubble() {
    // The modes are reset first because the load picks the track's look from the current mode.
    InitializeModes();
    SetNextBullet(0);
    PushLoopBullet(0, true);
    // The bullets are loaded but kept hidden, along with the counter, until BoostBubbleGun reveals
    // them.
    for (BulletComponent* bullet : {TargetBullet(), NextBullet()}) {
        if (bullet != nullptr) {
            bullet->gameObject()->SetActive(false);
        }
    }
    if (engine::Text* text = bulletCountTex.Get(); text != nullptr) {
        text->gameObject()->SetActive(false);
    }
}

void BubbleShooter::BoostBubbleGun() {
    for (BulletComponent* bullet : {TargetBullet(), NextBullet()}) {
        if (bullet != nullptr) {
            bullet->gameObject()->SetActive(true);
            if (engine::SpriteRenderer* sprite = bullet->SpriteComponent(); sprite != nullptr) {
                // Starts fully transparent, so activating the object does not make the bullet pop
                // into view before the animation.
                sprite->color = engine::Color(1, 1, 1, 0);
            }
        }
    }
    if (engine::Text* text = bulletCountTex.Get(); text != nullptr) {
        text->gameObject()->SetActive(true);
    }
    engine::Handle<BubbleShooter> self(this);
    BoostGunAnimation([self] {
        // The animation may outlive the shooter, hence the handle. The PRODUCT test keeps the
        // callback from overriding a state that was set in the meantime.
        if (BubbleShooter* shooter = self.Get(); shooter != nullptr && shooter->State == ShooterState::PRODUCT) {
            shooter->State = ShooterState::PREPARED;
        }
    });
}

// Makes the gun ready again without advancing the queue, as after a booster shot, where the loaded
// bullet was not fired.
void BubbleShooter::ResumeBulletState() {
    const int left = Data().BulletCount;
    BulletComponent* target = TargetBullet();
    if (left <= 0) {
        if (target != nullptr) {
            target->SetData(0);
            target->gameObject()->localPosition = SwitchTargetPoints[0];
        }
    } else if (left == 1) {
        // A single remaining bullet is the current one, so the next slot is emptied. This test
        // precedes the finished check and therefore applies to a finished game too.
        if (BulletComponent* next = NextBullet(); next != nullptr) {
            next->SetData(0);
        }
        SetCurrentBullet(BulletFactory::CheckCurrentBullet(GetCurrentBulletColor()));
    } else if (IsGameFinished()) {
        if (target != nullptr) {
            target->gameObject()->localPosition = SwitchTargetPoints[0];
        }
    } else {
        RefreshBullet();
    }
    // Sets the state directly instead of passing through PRODUCT, because no bullet is being
    // loaded. Without bullets it becomes IDLE, from which PushLoopBullet can load later.
    State = left > 0 ? ShooterState::PREPARED : ShooterState::IDLE;
    EnterShootMode(ShooterMode::Bubble);
}

// Tweens on the shooter are killed before the colours are wiped. Ending in IDLE lets the next
// PushLoopBullet through.
void BubbleShooter::ClearBullet() {
    engine::Tweens::Kill(gameObject());
    for (BulletComponent* bullet : {TargetBullet(), NextBullet()}) {
        if (bullet != nullptr) {
            bullet->SetData(0);
        }
    }
    State = ShooterState::IDLE;
}

void BubbleShooter::ResetBullet() {
    // SetBulletCount restores white only above the warning level, so showing 0 would not clear the
    // red by itself.
    StopBulletBreath();
    SetBulletCount(0);
}

void BubbleShooter::ResetShooterBullet() {
    ClearBullet();
    InitializeModes();
    _skillEffects.clear();
    if (const auto& toggle = play::PlayServices::Get().ToggleMenu; toggle) {
        hooks::Call(toggle, true, true);
    }
    if (BulletComponent* target = TargetBullet(); target != nullptr) {
        // SwitchShootMode hides the current bullet when it enters another mode; a reset has to
        // show it again.
        target->gameObject()->SetActive(true);
    }
}

BubbleComponent* BubbleShooter::CreateBubbleOnSeat(int id, int color) {
    PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
    BubbleTable* table = Table();
    // Everything needed is checked before placing, so a null result leaves the table and the
    // bubble count unchanged.
    if (pools == nullptr || !pools->PlaceStaticBubble || table == nullptr) {
        return nullptr;
    }
    BubbleComponent* bubble = pools->PlaceStaticBubble(id, color);
    if (bubble == nullptr) {
        return nullptr;
    }
    table->AddBubble(bubble);
    // Kept in step with the table, because BubblesRemain and StartKill judge the board by this
    // count.
    Data().SetBubblesCount(Data().BubblesCount() + 1);
    return bubble;
}

float BubbleShooter::GetTargetBulletPos(int x0Y1) const {
    // Measured at the firing slot rather than at the bullet object, so the result stays steady
    // while a bullet is being animated. Argument 0 gives x, 1 gives y, and other values throw.
    const engine::Vector3 slot = gameObject()->position() + SwitchTargetPoints[0];
    switch (x0Y1) {
    case 0: return slot.x;
    case 1: return slot.y;
    default: throw std::invalid_argument("GetTargetBulletPos: not supported");
    }
}

// ---- Count display ------------------------------------------------------------------------------

void BubbleShooter::SetBulletCount(int count) {
    if (engine::Text* text = bulletCountTex.Get(); text != nullptr) {
        text->text = std::to_string(count);
        // At or below the warning level the colour is left alone, so a red counter stays red while
        // the number drops.
        if (count > BulletWarningCount) {
            text->color = engine::Color::white();
        }
    }
}

void BubbleShooter::StartBulletBreath() {
    if (engine::Text* text = bulletCountTex.Get(); text != nullptr) {
        text->color = engine::Color(1, 0, 0, 1);
    }
}

void BubbleShooter::StopBulletBreath() {
    if (engine::Text* text = bulletCountTex.Get(); text != nullptr) {
        text->color = engine::Color::white();
    }
}

void BubbleShooter::RecoveryBullet(int count) {
    // The bullets are added first because PushLoopBullet refuses to load at a count of zero.
    Data().IncrementBullet(count);
    SetBulletCount(Data().BulletCount);
    if (GameManager* manager = GameManager::Instance(); manager != nullptr) {
        manager->SetGameState(GameState::STARTED);
    }
    // A gun that is already PREPARED keeps its bullets and only the count grows. Otherwise the
    // state is forced to IDLE, the only one in which PushLoopBullet works.
    if (State != ShooterState::PREPARED) {
        State = ShooterState::IDLE;
        SetNextBullet(0);
        PushLoopBullet(0, false);
    }
}

// Leaves the state as it is, unlike RecoveryBullet, so the load takes effect only if the gun is
// already IDLE.
void BubbleShooter::RecoveryBossBullet() {
    SetNextBullet(0);
    PushLoopBullet(0, false);
}

// ---- Firing -------------------------------------------------------------------------------------

void BubbleShooter::OnRoundStarted() {
    // Kept so that the shot or cancel that follows can wait for the round's start stage to finish.
    _lastSemaphore = RoundManager::Instance().SyncRoundState(RoundLifecycle::StartRound);
}

// The path is taken by value and moved on, since the detached coroutine can still be using it
// after the caller has returned.
void BubbleShooter::RoleShooting(std::vector<engine::Vector3> path) {
    engine::Forget(RoleShootingRoutine(std::move(path)));
}

void BubbleShooter::CancelRound() { engine::Forget(CancelRoundRoutine()); }

engine::Task<> BubbleShooter::RoleShootingRoutine(std::vector<engine::Vector3> path) {
    engine::Handle<BubbleShooter> self(this);
    // The local copy keeps the semaphore alive while waiting, even if the member is replaced in
    // the meantime.
    if (SemaphorePtr last = _lastSemaphore; last != nullptr) {
        co_await last;
        // The shooter may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (self.Get() == nullptr) {
            co_return;
        }
    }
    State = ShooterState::SHOOTING;
    if (ShootBullet(path)) {
        // Stored rather than awaited: ShootCompleted waits on it before it reports the end of the
        // shot.
        _lastSemaphore = RoundManager::Instance().SyncRoundState(RoundLifecycle::Shooting);
        co_return;
    }
    // The mode did not accept the shot, so the round is cancelled and the gun becomes ready again
    // with its bullet.
    co_await RoundManager::Instance().SyncRoundState(RoundLifecycle::Cancel);
    if (self.Get() != nullptr) {
        State = ShooterState::PREPARED;
    }
}

engine::Task<> BubbleShooter::CancelRoundRoutine() {
    engine::Handle<BubbleShooter> self(this);
    if (SemaphorePtr last = _lastSemaphore; last != nullptr) {
        co_await last;
        if (self.Get() == nullptr) {
            co_return;
        }
    }
    // Dropped once awaited, so the next shot does not wait on a stage of the cancelled round.
    _lastSemaphore.reset();
    co_await RoundManager::Instance().SyncRoundState(RoundLifecycle::Cancel);
    if (self.Get() != nullptr) {
        State = ShooterState::PREPARED;
    }
}

engine::Task<> BubbleShooter::ShootCompleted(std::function<void()> action, bool syncCompleted) {
    engine::Handle<BubbleShooter> self(this);
    // Set before the first wait, so the gun is already idle when the end of the round asks
    // PushLoopBullet for the next bullet.
    State = ShooterState::IDLE;
    if (SemaphorePtr last = _lastSemaphore; last != nullptr) {
        co_await last;
        if (self.Get() == nullptr) {
            co_return;
        }
    }
    _lastSemaphore.reset();
    if (syncCompleted) {
        co_await RoundManager::Instance().SyncRoundState(RoundLifecycle::ShootCompleted);
    }
    // Runs last, after the optional ShootCompleted stage, and is skipped if the shooter vanished
    // during the first wait.
    if (action) {
        action();
    }
}

bool BubbleShooter::ShootBullet(const std::vector<engine::Vector3>& array) {
    RoleComponent* role = GameManager::Role();
    if (role != nullptr && role->CurrentLevel == 10 && role->ConsumeBullets > 3) {
        EventBus::Instance().PostEvent(Events::HIDE_TIPS);
    }
    // The flag is set along with the report, so further shots do not send it again while it holds.
    if (role != nullptr && !role->ActiveToDay()) {
        role->SetActiveToDay(true);
        Analytics::Get().AppDayActive();
    }
    if (CurrentShooterMode() != ShooterMode::Bubble) {
        ++Data().CostProps;
    }
    // The session save and the hook come before the mode fires, so both take place whatever
    // ModeShoot returns.
    SaveLoopSession();
    hooks::Call(play::PlayServices::Get().ShotFired, *this);
    return ModeShoot(array);
}

// ---- Rounds -------------------------------------------------------------------------------------

bool BubbleShooter::BubblesRemain() const { return Data().BubblesCount() > 0; }

// Without a game manager the answer is false, so a missing manager does not block loading.
bool BubbleShooter::IsGameFinished() const {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->Finished();
}

bool BubbleShooter::IsCoinExploding() const { return CoinLevelManager::Ins().IsCoinExploding(); }

bool BubbleShooter::IsPlayLevelGuiding() const { return GuideManager::Instance().Guiding(GuideTrigger::PLAY_LEVEL); }

bool BubbleShooter::IsGamePlaying() const {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->Playing();
}

void BubbleShooter::OnRoundCompleted() {
    // The round's fire-power and meteor releases are over.
    FirePowerAttackLogic::Instance().ResetFirePowerData();
    MeteorAttackLogic::Instance().ResetMeteorData();
    // A quit game still clears the attack data above, but loads nothing and sends no further round
    // events.
    if (const GameManager* manager = GameManager::Instance(); manager != nullptr && manager->State == GameState::QUIT) {
        return;
    }
    // Read before the branches below, which can put the mode back to Bubble and so lose what kind
    // of shot this was.
    const bool bubbleShot = CurrentShooterMode() == ShooterMode::Bubble;
    hooks::Call(play::PlayServices::Get().RoundCompleted, bubbleShot);
    if (reflexCount > 0) {
        hooks::Call(FieldServices::Get().AddTaskCount, 1, EnumTaskType::Reflex);
    }
    const bool remain = BubblesRemain();
    // A bubble shot used up its bullet, so the next one is loaded if there are still targets. A
    // booster shot left the bullet in place: it is restored while bubbles remain, and otherwise
    // just the mode is reset.
    if (bubbleShot) {
        if (remain) {
            PushLoopBullet(0, false);
        }
    } else if (!remain) {
        EnterShootMode(ShooterMode::Bubble);
    } else {
        ResumeBulletState();
    }
    // Keeps a single wait pending. If the gun never became ready after an earlier round, its
    // callback must not run alongside this one.
    StopCoroutine(_afterReady);
    engine::Handle<BubbleShooter> self(this);
    // The load may still be animating, so the follow-up waits for PREPARED. With no bullets the
    // state stays IDLE and the wait goes on until a later load or the next round.
    _afterReady = StartCoroutine(
        Handler::DoWait([self] { return self.Get() != nullptr && self->State == ShooterState::PREPARED; },
                        [self, bubbleShot] {
                            if (BubbleShooter* shooter = self.Get(); shooter != nullptr) {
                                shooter->AfterReady(bubbleShot);
                            }
                        }));
    if (!IsCoinExploding()) {
        EventBus::Instance().PostEvent(Events::ID_CHECK_GAME_STATE);
    }
    // Only a play::Session takes this call; for another session type, or none, the cast gives
    // null.
    if (auto* session = dynamic_cast<play::Session*>(GameManager::Session()); session != nullptr) {
        session->OnRoundCompletedComb();
    }
    FlyStarAnimation();
}

void BubbleShooter::AfterReady(bool bubbleShot) {
    const int count = Data().BulletCount;
    if (!StartKill()) {
        // Tests for equality, so the warning comes as the count lands on the threshold and not
        // again on the counts below it.
        if (count == BulletWarningCount && bubbleShot && IsGamePlaying() && !IsReviveRound()) {
            StartBulletBreath();
            EventBus::Instance().PostEvent<int>(Events::ID_LOOP_COMMAND, FewBulletsCommand);
        }
        ClearReviveRound();
    }
    // Two or more points mean an aim path is still held, so the input is handled again now that
    // the gun can respond.
    if (_points.size() >= 2) {
        InputDown();
    }
}

void BubbleShooter::FlyStarAnimation() {
    hooks::Call(play::PlayServices::Get().SetTopUIStarState, play::PlayServices::StarStateFly);
    EventBus::Instance().PostEvent(Events::ID_SCORE_CHANGED);
}

bool BubbleShooter::StartKill() {
    const RoleComponent* role = GameManager::Role();
    const BubbleTable* table = Table();
    if (IsCoinLevel() || !ExperimentModule::OpenKill || role == nullptr || role->CurrentLevel < 6 || table == nullptr) {
        return false;
    }
    const int bubbles = Data().BubblesCount();
    // The flurry suits a nearly empty board: 2 to 10 bubbles, in no more rows than the screen
    // shows, with at least two bullets each. Seven bubbles, for example, need 14 bullets.
    if (bubbles < 2 || bubbles > 10) {
        return false;
    }
    // Rounded up, so a partly visible row counts as a whole one: 9.2 lines allow 10 rows.
    if (table->Count() > static_cast<int>(std::ceil(BubbleScreen::LayoutLines()))) {
        return false;
    }
    if (Data().BulletCount < 2 * bubbles) {
        return false;
    }
    // Looks for two touching bubbles of the same simple colour; a single pair is enough to refuse.
    // Empty seats and special bubbles are skipped.
    for (int row = 0; row < table->Count(); ++row) {
        for (int column = 0; column <= 10; ++column) {
            const BubbleComponent* bubble = table->GetBubble(row, column);
            if (bubble == nullptr || !SimpleColorBubble(bubble->ColorType)) {
                continue;
            }
            for (int neighbour : BubbleExtension::GetNeighbors(row, column)) {
                const BubbleComponent* other = table->GetBubble(neighbour);
                if (other != nullptr && other->ColorType == bubble->ColorType) {
                    return false;
                }
            }
        }
    }
    if (!CanEnterShootMode(ShooterMode::Kill)) {
        return false; // no flurry controller in this play: it goes on with bubble shots
    }
    // Reached only after every check has passed, since these calls have effects outside the
    // shooter. The mode is requested through the event, not entered here.
    EventBus::Instance().PostEvent(Events::ID_HIDE_BULLET_ADS);
    Analytics::Get().SendFlurryZoneEnter(role->CurrentLevel + 1);
    EventBus::Instance().PostEvent<ShooterMode>(Events::ID_SKILL_EVENT, ShooterMode::Kill);
    return true;
}

void BubbleShooter::SwitchShootMode(ShooterMode mode) {
    if (State != ShooterState::PREPARED) {
        return;
    }
    // Choosing the active mode again does not re-enter it. The click is recorded for the replay
    // and handed to the mode's own switch action.
    if (mode == CurrentShooterMode()) {
        hooks::Call(play::PlayServices::Get().ReplaySetCommand, play::PlayServices::InputClick,
                    play::PlayServices::ClickSwitch, position.x, position.y);
        ModeSwitch();
        return;
    }
    if (!CanEnterShootMode(mode)) {
        return; // refused (a booster without its controller): the bullet stays in the gun
    }
    // The replay's click of the booster: Bomb 1 to Rocket 4 as the modes, Kill as 7.
    if ((mode >= ShooterMode::Bomb && mode <= ShooterMode::Rocket) || mode == ShooterMode::Kill) {
        hooks::Call(play::PlayServices::Get().ReplaySetCommand, play::PlayServices::InputClick,
                    mode == ShooterMode::Kill ? 7 : static_cast<int>(mode), position.x, position.y);
    }
    // The bullet is hidden only once the mode is known to be enterable, so a refused booster
    // leaves the gun as it was.
    if (BulletComponent* target = TargetBullet(); target != nullptr) {
        target->gameObject()->SetActive(false);
    }
    EnterShootMode(mode);
}

// ---- Shoot modes -------------------------------------------------------------------------------

ShooterMode BubbleShooter::CurrentShooterMode() const {
    // The state machine is the authority when there is one; `_shooterMode` stands in without it,
    // and EnterShootMode and InitializeModes follow the same split.
    const ShootModeStateMachine* machine = shootModeStateMachine.Get();
    return machine != nullptr ? machine->CurrentMode() : _shooterMode;
}

bool BubbleShooter::ModeShoot(const std::vector<engine::Vector3>& array) {
    ShootModeStateMachine* machine = shootModeStateMachine.Get();
    // Without a machine nothing can be fired, and the false result makes RoleShootingRoutine
    // cancel the round.
    return machine != nullptr && machine->Shoot(array);
}

void BubbleShooter::EnterShootMode(ShooterMode mode) {
    if (ShootModeStateMachine* machine = shootModeStateMachine.Get(); machine != nullptr) {
        machine->EnterState(mode);
    } else {
        _shooterMode = mode;
    }
}

bool BubbleShooter::CanEnterShootMode(ShooterMode mode) const {
    const ShootModeStateMachine* machine = shootModeStateMachine.Get();
    // Without a machine any mode is accepted, because entering it merely stores the value.
    return machine == nullptr || machine->CanEnter(mode);
}

void BubbleShooter::ModeSwitch() {
    if (ShootModeStateMachine* machine = shootModeStateMachine.Get(); machine != nullptr) {
        machine->Switch();
    }
}

void BubbleShooter::InitializeModes() {
    if (ShootModeStateMachine* machine = shootModeStateMachine.Get(); machine != nullptr) {
        machine->Initialize();
    } else {
        _shooterMode = ShooterMode::Bubble;
    }
}

void BubbleShooter::SaveLoopSession() { LoopManager::Instance().SaveLoopSession(); }

void BubbleShooter::InitializeShootMode() {
    // Ignored unless the gun is ready, so a shot, swap or load in progress keeps its mode.
    if (State == ShooterState::PREPARED) {
        EnterShootMode(ShooterMode::Bubble);
    }
}

} // namespace game
