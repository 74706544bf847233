/*
 * Runs a gun whose bullets change places through chained tweens and whose door covers or uncovers
 * the next bullet. The overrides for the count, the breathing and the refills call BubbleShooter
 * first, then bring the second count text or the door into line. The two bullet animations move
 * the objects first and call ExchangeBullets or FinishSwitch only in their last callback.
 * Callbacks run after the method that started them has returned, so they hold handles and check
 * them before use.
 */
#include "game/play/shooter/Tarvex.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/field/board/BubbleScreen.h"
#include "game/play/shooter/BulletComponent.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr engine::Vector3 Scale(float s) { return {s, s, 1}; }

} // namespace

void Tarvex::InitGunAbout() {
    BubbleShooter::InitGunAbout();
    if (engine::SceneObject* base = bracket.Get(); base != nullptr) {
        base->SetActive(true);
    }
}

// The flag starts as true, so this does nothing until CloseGunDoor has run. It changes when the
// slide begins, not when it ends: IsDoorOpen tells where the door is heading, and a repeated call
// during the 0.25 seconds is ignored.
void Tarvex::OpenGunDoor(bool animate) {
    engine::SceneObject* door = gunDoor.Get();
    if (door == nullptr || _isMenOpen) {
        return;
    }
    if (animate) {
        engine::Tweens::LocalMoveYTo(door, DoorOpenY, DoorSeconds).SetEase(engine::Ease::Linear);
    } else {
        door->localPosition = {DoorX, DoorOpenY, 0};
    }
    _isMenOpen = true;
}

void Tarvex::CloseGunDoor(bool animate) {
    engine::SceneObject* door = gunDoor.Get();
    if (door == nullptr || !_isMenOpen) {
        return;
    }
    if (animate) {
        engine::Tweens::LocalMoveYTo(door, DoorClosedY, DoorSeconds).SetEase(engine::Ease::Linear);
    } else {
        door->localPosition = {DoorX, DoorClosedY, 0};
    }
    _isMenOpen = false;
}

// Shrinks the next bullet to 0.6 in 0.1 seconds, then moves it to SwitchTargetPoints[0] while it
// grows to 1 in 0.15, so finish runs about 0.25 seconds after the call.
void Tarvex::PlayLoopBulletAnimation(int nextColor, int bulletCount) {
    BulletComponent* next = NextBullet();
    if (next == nullptr || TargetBullet() == nullptr) {
        return;
    }
    engine::Handle<Tarvex> self(this);
    engine::Handle<engine::SceneObject> moving(next->gameObject());
    auto finish = [self, nextColor, bulletCount] {
        Tarvex* gun = self.Get();
        if (gun == nullptr) {
            return;
        }
        // The exchange has to come first: the calls to NextBullet and GetCurrentBulletColor below
        // rely on the new roles.
        gun->ExchangeBullets();
        engine::SceneObject* newNext = gun->NextBullet()->gameObject();
        if (!newNext->activeSelf()) {
            newNext->SetActive(true);
        }
        newNext->localPosition = gun->SwitchTargetPoints[1];
        if (gun->IsGameFinished()) {
            newNext->localScale = Scale(NextScale);
            return; // stays PRODUCT
        }
        gun->SetRenderType(gun->GetCurrentBulletColor());
        // A count of 1 or less shuts the door; with 2 it stays as it is.
        if (bulletCount <= 1) {
            gun->CloseGunDoor(true);
        }
        gun->LoadNextColor(nextColor, bulletCount);
        // Only PRODUCT advances to PREPARED, so a different state set during the animation is
        // kept.
        if (gun->State == ShooterState::PRODUCT) {
            gun->State = ShooterState::PREPARED;
        }
        newNext->localScale = Scale(ShrunkScale);
        engine::Tweens::ScaleTo(newNext, Scale(NextScale), 0.2f);
    };
    engine::Tweens::ScaleTo(moving.Get(), Scale(ShrunkScale), 0.1f)
        .SetTarget(gameObject())
        .OnComplete([self, moving, finish] {
            if (self.Get() == nullptr || moving.Get() == nullptr) {
                return;
            }
            engine::Tweens::LocalMoveTo(moving.Get(), self->SwitchTargetPoints[0], 0.15f);
            engine::Tweens::ScaleTo(moving.Get(), Scale(1), 0.15f).OnComplete(finish);
        });
}

void Tarvex::PlaySwitchBulletAnimation() {
    BulletComponent* next = NextBullet();
    BulletComponent* target = TargetBullet();
    if (next == nullptr || target == nullptr) {
        return;
    }
    engine::Handle<Tarvex> self(this);
    engine::Handle<engine::SceneObject> nextObject(next->gameObject());
    engine::Handle<engine::SceneObject> targetObject(target->gameObject());
    engine::Tweens::ScaleTo(targetObject.Get(), Scale(ShrunkScale), 0.1f);
    engine::Tweens::ScaleTo(nextObject.Get(), Scale(ShrunkScale), 0.1f).OnComplete([self, nextObject, targetObject] {
        if (self.Get() == nullptr || nextObject.Get() == nullptr || targetObject.Get() == nullptr) {
            return;
        }
        engine::Tweens::LocalMoveTo(targetObject.Get(), self->SwitchTargetPoints[1], 0.15f);
        engine::Tweens::ScaleTo(targetObject.Get(), engine::Vector3{NextScale, NextScale, NextScale}, 0.2f);
        engine::Tweens::LocalMoveTo(nextObject.Get(), self->SwitchTargetPoints[0], 0.15f);
        // The growth takes 0.2 seconds against 0.15 for the move, so both bullets have arrived
        // when it completes; the whole switch lasts about 0.3 seconds.
        engine::Tweens::ScaleTo(nextObject.Get(), Scale(1), 0.2f).OnComplete([self] {
            if (self.Get() != nullptr) {
                self->FinishSwitch();
            }
        });
    });
}

void Tarvex::BoostGunAnimation(std::function<void()> callback) {
    if (engine::SceneObject* mask = shooterMask.Get(); mask != nullptr) {
        mask->SetActive(true);
        mask->SetPosition({0, FinalPosition.y, 0});
    }
    // The door is shut without a slide before the rise, so that OpenGunDoor has a closed door to
    // open at the end.
    CloseGunDoor(false);
    engine::Handle<Tarvex> self(this);
    engine::Tweens::MoveYTo(gameObject(), FinalPosition.y, 0.6f).OnComplete([self, callback = std::move(callback)] {
        Tarvex* gun = self.Get();
        if (gun == nullptr) {
            return;
        }
        if (engine::SceneObject* door = gun->gunDoor.Get(); door != nullptr) {
            door->SetActive(true);
        }
        if (!gun->isBossLevel) {
            gun->OpenGunDoor(true);
        }
        if (engine::SceneObject* mask = gun->shooterMask.Get(); mask != nullptr) {
            mask->SetActive(false);
        }
        // The callback runs last, after the mask is off and any door slide has begun, and not at
        // all if the gun is gone by then.
        if (callback) {
            callback();
        }
    });
}

void Tarvex::SetBulletCount(int count) {
    BubbleShooter::SetBulletCount(count);
    if (engine::Text* copy = _bulletCountTex1.Get(); copy != nullptr) {
        copy->text = std::to_string(count);
    }
}

void Tarvex::StartBulletBreath() {
    BubbleShooter::StartBulletBreath();
    if (engine::Text* copy = _bulletCountTex1.Get(); copy != nullptr) {
        copy->color = engine::Color(1, 0, 0, 1);
    }
}

void Tarvex::StopBulletBreath() {
    BubbleShooter::StopBulletBreath();
    if (engine::Text* copy = _bulletCountTex1.Get(); copy != nullptr) {
        copy->color = engine::Color::white();
    }
}

void Tarvex::RecoveryBullet(int count) {
    BubbleShooter::RecoveryBullet(count);
    OpenGunDoor(true);
}

void Tarvex::RecoveryBossBullet() {
    BubbleShooter::RecoveryBossBullet();
    OpenGunDoor(false);
}

void Tarvex::HideBubbleGun(bool animate) {
    if (engine::SceneObject* base = bracket.Get(); base != nullptr) {
        base->SetActive(true);
    }
    // Killing comes before the new move: an unfinished rise from BoostGunAnimation would otherwise
    // go on setting the height, and a Kill placed later would hit the move down as well.
    engine::Tweens::Kill(gameObject());
    gameObject()->SetRotationZ(0);
    // Half the screen height below zero and 3 units more: a height of 20 gives -13.
    const float hidden = -BubbleScreen::PhysicHeight() * 0.5f - 3;
    if (animate) {
        engine::Tweens::MoveYTo(gameObject(), hidden, 0.5f).SetEase(engine::Ease::Linear);
    } else {
        engine::Vector3 at = gameObject()->position();
        at.y = hidden;
        gameObject()->SetPosition(at);
    }
}

void Tarvex::AttachToShooter(engine::SceneObject* targetTransform) {
    if (targetTransform != nullptr) {
        targetTransform->SetParent(gameObject());
    }
}

void Tarvex::RecoveryGun() {
    // z of the rotation's quaternion is the sine of half the angle.
    const float z = std::sin(gameObject()->rotationZ() * std::numbers::pi_v<float> / 360.0f);
    // The time grows with the angle: at 60 degrees z is sin(30) = 0.5, and 0.5 / 0.6 * 0.2 gives
    // about 0.17 seconds. The absolute value keeps it positive for turns to either side.
    engine::Tweens::RotateTo(gameObject(), 0, std::fabs(z / 0.6f) * 0.2f, engine::RotateMode::Fast);
}

void Tarvex::OnPlayerDragAngle(float angle) { gameObject()->SetRotationZ(angle); }

} // namespace game
