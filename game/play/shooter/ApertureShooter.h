#pragma once

#include "engine/media/Animator.h"
#include "engine/scene/Object.h"
#include "game/play/shooter/BubbleShooter.h"

#include <cstdint>

namespace engine {
class SpriteRenderer;
} // namespace engine

namespace game {

/// The play screen's gun: a ring that turns with the aim, with the two bullets sitting on it. A
/// load turns the next bullet a quarter round about the pivot into the gun; a swap turns the next
/// bullet a quarter and the current one three quarters, so each ends on the other's slot.
class ApertureShooter : public BubbleShooter {
public:
    static constexpr float TurnDuration = 0.15f;
    static constexpr float EntryDuration = 0.6f;
    static constexpr float LoadGrowDuration = 0.1f;
    static constexpr float YoYoDuration = 0.2f;
    static inline const std::int32_t In = engine::Animator::StringToHash("In");
    static inline const std::int32_t Out = engine::Animator::StringToHash("Out");

    /// The next bullet grows in; the current one grows from nothing (bubble mode entered).
    void YoYoShownBullet();
    /// The next bullet shrinks away (bubble mode left).
    void YoYoDismissBullet();

    void HideBubbleGun(bool animate) override;
    /// Re-parents under the ring, keeping the world position.
    void AttachToShooter(engine::SceneObject* targetTransform);
    void Pretreatment();

    engine::Handle<engine::SceneObject> point;
    engine::Handle<engine::Animator> entryAnimator;
    engine::Handle<engine::SceneObject> rotationTransform;
    engine::Handle<engine::SceneObject> circlego;
    engine::Handle<engine::SpriteRenderer> gunCircle;

protected:
    void InitBulletAbout() override;
    void PlayLoopBulletAnimation(int nextColor, int bulletCount) override;
    void PlaySwitchBulletAnimation() override;
    void BoostGunAnimation(std::function<void()> callback) override;
    void RecoveryGun() override;
    void OnPlayerDragAngle(float angle) override;

private:
    /// Turns the object about the pivot by `degrees`, counter-clockwise, its own rotation zeroed.
    void TurnAboutPivot(engine::SceneObject* object, float degrees) const;
    engine::Vector3 Pivot() const;
    void PlaceBulletsOnSlots();
};

} // namespace game
