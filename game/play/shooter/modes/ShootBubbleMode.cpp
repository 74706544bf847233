/*
 * Carries an ordinary shot from launch to landing in stages that run at different times. Shoot
 * starts the cascade with a fresh signal and sends the bullet off; OnArrived books the spent
 * bullet and tries to turn it into a bubble; the ShootCompleted callback then passes the signal to
 * CalculateExplosive or, if nothing was placed, to OnInvalidateShoot. The signal is copied from
 * stage to stage because the cascade waits on it. Enter and Quit adapt the shooter's look to its
 * concrete type.
 */
#include "game/play/shooter/modes/ShootBubbleMode.h"

#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/BubbleState.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/foundation/settings/Quenmark.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/ApertureShooter.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/Tarvex.h"
#include "game/play/shooter/TrackMode.h"
#include "game/play/shooter/TrackRender2.h"
#include "game/play/shooter/modes/IShootModePlay.h"
#include "game/play/shooter/modes/ShootModeStateMachine.h"
#include "runtime/core/Hooks.h"

#include <utility>

namespace game {

bool ShootBubbleMode::Switch() {
    if (BubbleShooter* shooter = Shooter(); shooter != nullptr) {
        shooter->SwitchBullet();
    }
    return true;
}

bool ShootBubbleMode::Shoot(std::vector<engine::Vector3> points) {
    BubbleShooter* shooter = Shooter();
    BulletComponent* bullet = shooter != nullptr ? shooter->TargetBullet() : nullptr;
    if (bullet == nullptr) {
        return false;
    }
    hooks::Call(Services().NewUserBulletColor, bullet->Data());
    hooks::Call(Services().UserFallCount, 0);
    ClearSkillEffects();
    // The seat is read once at launch and captured by value, so aiming during the flight does not
    // change where this shot lands.
    const int seat = shooter->Target().trackSeat;
    CorrectPathEnd(points, seat);
    const std::size_t n = points.size();
    // Direction of the last leg, taken after the path end is corrected and before the points are
    // moved into the flight. Points (0,0), (3,4), (1,8) give (-2,4); a single point gives the zero
    // vector.
    const engine::Vector3 direction = n > 1 ? points[n - 1] - points[n - 2] : engine::Vector3{};
    PlaySound(SoundId::BubbleEmission);

    AsyncSemaphorePtr signal = AsyncSemaphore::Await();
    Play().StartLoop(signal, true); // the cascade waits on the signal before the bullet moves
    // The callback also captures this, so it has to ask the handle whether the machine is alive
    // before it touches the mode.
    engine::Handle<ShootModeStateMachine> machine = MachineHandle();
    bullet->Move(
        std::move(points), Quenmark::BulletSpeed,
        [machine, this, seat, direction, signal] {
            if (!machine.IsAlive()) {
                return;
            }
            OnArrived(seat, direction, signal);
        },
        true);
    return true;
}

void ShootBubbleMode::OnArrived(int seat, engine::Vector3 direction, AsyncSemaphorePtr signal) {
    BubbleShooter* shooter = Shooter();
    if (shooter == nullptr) {
        signal->Notify(); // the shooter went away: let the cascade finish
        return;
    }
    shooter->RecoveryGun();
    // The count drops on arrival, whether or not a bubble gets placed. It is lowered before
    // SetBulletCount reads it, so going from 5 to 4 passes 4 to the shooter.
    SetDuration(Duration() - 1);
    if (RoleComponent* role = GameManager::Role(); role != nullptr) {
        ++role->ConsumeBullets;
    }
    shooter->SetBulletCount(Duration());
    shooter->State = BubbleShooter::ShooterState::IDLE;

    BulletComponent* bullet = shooter->TargetBullet();
    const BubbleTable* table = FieldContext::CurrentTable();
    // A negative seat or a missing table leaves this null, the same as an empty cell; the seat
    // check below tells the negative seat apart.
    BubbleComponent* there = table != nullptr && seat >= 0 ? table->GetBubble(seat) : nullptr;
    const bool air = there != nullptr && there->ColorType == BubbleColor::Air;
    BubbleComponent* placed = nullptr;
    // An empty cell or one holding Air can take the shot. A negative seat, a cell with another
    // bubble or a missing bullet leaves placed null and leads to the invalid landing at the end.
    if (seat >= 0 && (there == nullptr || air) && bullet != nullptr) {
        static_cast<void>(RoundManager::Instance().SyncRoundState(RoundLifecycle::RoundReady));
        if (air && BubbleStateExtension::Active(there->State)) {
            // The air bubble gives its cell to the shot: its burst goes to the cascade first.
            Chain& chain = LoopManager::Instance().CurrentLoop().DefaultChain();
            if (!chain.IsCompleted()) {
                chain.Transaction().CommitBoom(there, 0, Eliminate::HitBroken);
            }
        }
        hooks::Call(Services().NewUserSeatPosition, seat);
        placed = shooter->CreateBubbleOnSeat(seat, bullet->Data());
        if (placed == nullptr) {
            Quenmark::Log::W("[ShootBubbleMode]:no bubble could be placed on seat {0}", seat);
        }
    }
    if (placed != nullptr) {
        LoopManager::Instance().RemoveIgnored(placed->ID);
        // Cleared only now, because CreateBubbleOnSeat above needed the bullet's data for the new
        // bubble.
        bullet->SetData(0);
        engine::Handle<ShootModeStateMachine> machine = MachineHandle();
        // The bubble may be destroyed before ShootCompleted calls back, so the callback holds a
        // handle and not the raw pointer.
        engine::Handle<BubbleComponent> bubble(placed);
        engine::Forget(shooter->ShootCompleted(
            [machine, bubble, direction, signal] {
                BubbleComponent* landed = bubble.Get();
                if (!machine.IsAlive() || landed == nullptr) {
                    // With nobody left to work out the burst, the signal is completed here so the
                    // cascade does not wait for it.
                    signal->Notify();
                    return;
                }
                machine->Play().CalculateExplosive(*landed, direction, signal);
            },
            true));
        return;
    }
    // Nothing was placed: the bullet bursts where it is, and the play is told through
    // OnInvalidateShoot once the shooter has finished.
    if (bullet != nullptr) {
        bullet->ExplosionOnly();
        bullet->SetData(0);
    }
    engine::Handle<ShootModeStateMachine> machine = MachineHandle();
    engine::Forget(shooter->ShootCompleted(
        [machine, signal] {
            if (!machine.IsAlive()) {
                signal->Notify();
                return;
            }
            machine->Play().OnInvalidateShoot(signal);
        },
        true));
}

void ShootBubbleMode::Enter(std::function<void()> onEnterCompleted) {
    ClearSkillEffects();
    BubbleShooter* shooter = Shooter();
    // The casts accept a null shooter and then give null, so neither block needs a check of its
    // own.
    if (auto* barrel = dynamic_cast<Tarvex*>(shooter); barrel != nullptr) {
        const GameManager* manager = GameManager::Instance();
        // The door is left as it is once the game has finished; a missing manager counts as not
        // finished.
        if (manager == nullptr || !manager->Finished()) {
            // The loaded bullet is part of the count: with 2 left one waits behind it and the door
            // opens, with 1 or 0 it closes.
            if (Duration() > 1) {
                barrel->OpenGunDoor(true);
            } else {
                barrel->CloseGunDoor(true);
            }
        }
    }
    if (auto* ring = dynamic_cast<ApertureShooter*>(shooter); ring != nullptr) {
        ring->YoYoShownBullet();
    }
    hooks::Call(Services().ToggleMenu, true, true);
    if (shooter != nullptr) {
        if (BulletComponent* bullet = shooter->TargetBullet(); bullet != nullptr) {
            bullet->gameObject()->SetActive(true);
            if (TrackRender2* track = shooter->trackRender.Get(); track != nullptr) {
                // The bullet's data is its colour value, so the track takes the look that belongs
                // to the loaded bullet.
                track->SetTrackMode(TrackModeExtension::ToTrackMode(static_cast<BubbleColor>(bullet->Data())));
            }
        }
    }
    if (onEnterCompleted) {
        onEnterCompleted();
    }
}

void ShootBubbleMode::Quit(std::function<void()> onQuitCompleted) {
    BubbleShooter* shooter = Shooter();
    // Leaving closes the door whatever the bullet count; Enter decides afresh when the mode comes
    // back.
    if (auto* barrel = dynamic_cast<Tarvex*>(shooter); barrel != nullptr) {
        barrel->CloseGunDoor(true);
    }
    if (auto* ring = dynamic_cast<ApertureShooter*>(shooter); ring != nullptr) {
        ring->YoYoDismissBullet();
    }
    if (onQuitCompleted) {
        onQuitCompleted();
    }
}

} // namespace game
