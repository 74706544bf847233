/*
 * Animates the gun's two bullets for loading, swapping, entering and hiding, and turns the ring
 * with the aim. Loads and swaps share one path: a tween hands out small increments, each increment
 * rotates a bullet about the pivot, and the completion step lets the base class change the
 * bullets' roles before both are put exactly on their slots. The work outlasts the call that
 * starts it, so tween and delay callbacks hold handles and check them before touching an object.
 * The entry animator is driven by a pair of opposing triggers, and the opposite one is reset
 * before either is set.
 */
#include "game/play/shooter/ApertureShooter.h"

#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/shooter/BulletComponent.h"
#include "game/play/shooter/TrackMode.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace game {

using namespace BubbleColorExtension;
using namespace TrackModeExtension;
using Components::Handler;

namespace {

// std::cos and std::sin take radians, while the turns in this class are given in degrees.
constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

/// A linear 0 → 1 tween that reports each step's increase.
engine::Tweener Turn(float duration, std::function<void(float delta)> step) {
    // Both values are shared because the tween's getter and setter run after Turn has returned.
    // Steps at 0.25, 0.6 and 1.0 report 0.25, 0.35 and 0.4, which add up to the whole turn.
    auto t = std::make_shared<float>(0.0f);
    auto previous = std::make_shared<float>(0.0f);
    return engine::Tweens::To([t] { return *t; },
                              [t, previous, step = std::move(step)](float value) {
                                  *t = value;
                                  step(value - *previous);
                                  *previous = value;
                              },
                              1.0f, duration)
        .SetEase(engine::Ease::Linear);
}

} // namespace

// The base runs first, so the bullets are looked up after its setup. Either may be null and is
// then skipped.
void ApertureShooter::InitBulletAbout() {
    BubbleShooter::InitBulletAbout();
    for (BulletComponent* bullet : {TargetBullet(), NextBullet()}) {
        if (bullet != nullptr) {
            bullet->gameObject()->SetActive(false);
        }
    }
}

// Falls back to the gun's own position when no pivot object is set or it is gone. It is read
// afresh on each step, so a turn follows a pivot that moves meanwhile.
engine::Vector3 ApertureShooter::Pivot() const {
    const engine::SceneObject* pivot = point.Get();
    return pivot != nullptr ? pivot->position() : gameObject()->position();
}

void ApertureShooter::TurnAboutPivot(engine::SceneObject* object, float degrees) const {
    const engine::Vector3 pivot = Pivot();
    const engine::Vector3 offset = object->position() - pivot;
    // Plain 2D rotation of the offset: with the pivot at the origin, (1, 0) turned by 90 degrees
    // lands on (0, 1). The distance to the pivot is kept, and z passes through unchanged.
    const float c = std::cos(degrees * DegreesToRadians);
    const float s = std::sin(degrees * DegreesToRadians);
    object->SetPosition(
        {pivot.x + offset.x * c - offset.y * s, pivot.y + offset.x * s + offset.y * c, object->position().z});
    object->localRotationZ = 0;
}

// Call this after the roles have changed: slot 0 goes to whichever bullet is the target now, slot
// 1 to the next. The slots are local positions, whereas the turns work on world positions.
void ApertureShooter::PlaceBulletsOnSlots() {
    // The turns add up to whole quarters; the slots are snapped to so no rounding drifts them.
    if (BulletComponent* target = TargetBullet(); target != nullptr) {
        target->gameObject()->localPosition = SwitchTargetPoints[0];
    }
    if (BulletComponent* next = NextBullet(); next != nullptr) {
        next->gameObject()->localPosition = SwitchTargetPoints[1];
    }
}

void ApertureShooter::PlayLoopBulletAnimation(int nextColor, int bulletCount) {
    BulletComponent* next = NextBullet();
    if (next == nullptr || TargetBullet() == nullptr) {
        return;
    }
    engine::Handle<ApertureShooter> self(this);
    engine::Handle<engine::SceneObject> moving(next->gameObject());
    Turn(TurnDuration,
         [self, moving](float delta) {
             // Increments are fractions of the turn, so a step of 0.5 moves the bullet 45 degrees.
             if (self.Get() != nullptr && moving.Get() != nullptr) {
                 self->TurnAboutPivot(moving.Get(), delta * 90.0f);
             }
         })
        .SetTarget(gameObject())
        .OnComplete([self, nextColor, bulletCount] {
            ApertureShooter* shooter = self.Get();
            if (shooter == nullptr) {
                return;
            }
            // The exchange has to come first: the colour, scale and slot steps below all read the
            // bullets by their new roles.
            shooter->ExchangeBullets();
            engine::SceneObject* newNext = shooter->NextBullet()->gameObject();
            if (!newNext->activeSelf()) {
                newNext->SetActive(true);
            }
            // With the game finished, no further colour is loaded and the gun is not made ready
            // again, but the bullets still get their exact slots.
            if (shooter->IsGameFinished()) {
                shooter->PlaceBulletsOnSlots();
                return; // stays PRODUCT
            }
            shooter->SetRenderType(shooter->GetCurrentBulletColor());
            shooter->LoadNextColor(nextColor, bulletCount);
            // Starts from zero scale so that the freshly loaded bullet grows in on its slot.
            newNext->localScale = {0, 0, 0};
            engine::Tweens::ScaleTo(newNext, 1.0f, LoadGrowDuration);
            shooter->PlaceBulletsOnSlots();
            // Only a gun still in PRODUCT becomes ready; a state set by other code during the turn
            // is kept.
            if (shooter->State == ShooterState::PRODUCT) {
                shooter->State = ShooterState::PREPARED;
            }
        });
}

void ApertureShooter::PlaySwitchBulletAnimation() {
    BulletComponent* next = NextBullet();
    BulletComponent* target = TargetBullet();
    if (next == nullptr || target == nullptr) {
        return;
    }
    engine::Handle<ApertureShooter> self(this);
    engine::Handle<engine::SceneObject> nextObject(next->gameObject());
    engine::Handle<engine::SceneObject> targetObject(target->gameObject());
    // Both bullets turn the same way, and 90 + 270 makes a full circle. With the next bullet at
    // angle a and the target at a + 90, they end at a + 90 and a + 360, which is a again. Each
    // handle is checked separately, so one bullet going away does not stop the other.
    Turn(TurnDuration,
         [self, nextObject, targetObject](float delta) {
             if (self.Get() == nullptr) {
                 return;
             }
             if (nextObject.Get() != nullptr) {
                 self->TurnAboutPivot(nextObject.Get(), delta * 90.0f);
             }
             if (targetObject.Get() != nullptr) {
                 self->TurnAboutPivot(targetObject.Get(), delta * 270.0f);
             }
         })
        .SetTarget(gameObject())
        .OnComplete([self] {
            if (ApertureShooter* shooter = self.Get(); shooter != nullptr) {
                // Runs before the snap, so the slots are assigned by the roles FinishSwitch leaves
                // behind.
                shooter->FinishSwitch();
                shooter->PlaceBulletsOnSlots();
            }
        });
}

// The bullets shrink from triple size to normal while fading in, and the callback waits for the
// same EntryDuration. It is dropped if the gun is gone by then, and an empty callback is allowed.
void ApertureShooter::BoostGunAnimation(std::function<void()> callback) {
    gameObject()->SetPosition({0, FinalPosition.y, 0});
    if (engine::Animator* animator = entryAnimator.Get(); animator != nullptr) {
        // Pretreatment leaves this object inactive, so it is activated before the triggers are
        // set.
        animator->gameObject()->SetActive(true);
        animator->ResetTrigger(Out);
        animator->SetTrigger(In);
    }
    for (BulletComponent* bullet : {TargetBullet(), NextBullet()}) {
        if (bullet == nullptr) {
            continue;
        }
        if (engine::SpriteRenderer* sprite = bullet->SpriteComponent(); sprite != nullptr) {
            engine::Tweens::FadeTo(sprite, 1.0f, EntryDuration);
        }
        bullet->gameObject()->localScale = {3, 3, 1};
        engine::Tweens::ScaleTo(bullet->gameObject(), engine::Vector3{1, 1, 1}, EntryDuration);
    }
    engine::Handle<ApertureShooter> self(this);
    StartCoroutine(Handler::DoDelayForDuration(EntryDuration, [self, callback = std::move(callback)] {
        if (self.Get() != nullptr && callback) {
            callback();
        }
    }));
}

// Bullets and count text vanish at once in either mode; `animate` only decides how the ring goes.
void ApertureShooter::HideBubbleGun(bool animate) {
    for (BulletComponent* bullet : {TargetBullet(), NextBullet()}) {
        if (bullet != nullptr) {
            bullet->gameObject()->SetActive(false);
        }
    }
    if (engine::Text* text = bulletCountTex.Get(); text != nullptr) {
        text->gameObject()->SetActive(false);
    }
    if (animate) {
        if (engine::Animator* animator = entryAnimator.Get(); animator != nullptr) {
            animator->ResetTrigger(In);
            animator->SetTrigger(Out);
        }
    } else if (engine::SpriteRenderer* circle = gunCircle.Get(); circle != nullptr) {
        // This branch belongs to `animate` being false, not to a missing animator. It makes the
        // circle fully transparent and leaves its object active.
        circle->color = engine::Color(1, 1, 1, 0);
    }
}

void ApertureShooter::AttachToShooter(engine::SceneObject* targetTransform) {
    if (targetTransform != nullptr && rotationTransform.Get() != nullptr) {
        targetTransform->SetParent(rotationTransform.Get());
    }
}

// Runs the entry trigger briefly, then deactivates the animator's object after 0.2 seconds.
// BoostGunAnimation activates that object again, so it belongs after this delay has run out.
void ApertureShooter::Pretreatment() {
    engine::Animator* animator = entryAnimator.Get();
    if (animator == nullptr) {
        return;
    }
    animator->ResetTrigger(Out);
    animator->SetTrigger(In);
    engine::Handle<engine::Animator> held(animator);
    StartCoroutine(Handler::DoDelayForDuration(0.2f, [held] {
        if (held.Get() != nullptr) {
            held->gameObject()->SetActive(false);
        }
    }));
}

// Undoes the turn that OnPlayerDragAngle gave the ring, and with it that of anything parented by
// AttachToShooter.
void ApertureShooter::RecoveryGun() {
    if (engine::SceneObject* ring = rotationTransform.Get(); ring != nullptr) {
        ring->localRotationZ = 0;
    }
}

void ApertureShooter::OnPlayerDragAngle(float angle) {
    if (engine::SceneObject* ring = rotationTransform.Get(); ring != nullptr) {
        ring->SetRotationZ(angle);
    }
}

void ApertureShooter::YoYoShownBullet() {
    if (BulletComponent* next = NextBullet(); next != nullptr) {
        // Grows from whatever scale the bullet has, which is zero after a completed
        // YoYoDismissBullet; the target below is set to zero explicitly because dismissing leaves
        // it alone.
        engine::Tweens::ScaleTo(next->gameObject(), 1.0f, YoYoDuration);
    }
    if (BulletComponent* target = TargetBullet(); target != nullptr) {
        target->gameObject()->localScale = {0, 0, 0};
        engine::Tweens::ScaleTo(target->gameObject(), 1.0f, YoYoDuration);
    }
}

// Only the scale goes to zero; the object stays active, so YoYoShownBullet can bring it back by
// scaling alone.
void ApertureShooter::YoYoDismissBullet() {
    if (BulletComponent* next = NextBullet(); next != nullptr) {
        engine::Tweens::ScaleTo(next->gameObject(), 0.0f, YoYoDuration);
    }
}

} // namespace game
