#pragma once

#include "engine/scene/Object.h"
#include "game/play/shooter/BubbleShooter.h"

namespace game {

/// The barrel gun: a door over the next bullet, a bracket that carries the bullet count and a
/// masked rise at the level's entry. The next bullet shows at 0.8 of the current one's size.
/// Complete, but the play screen uses the ring gun.
class Tarvex : public BubbleShooter {
public:
    static constexpr float DoorClosedY = 0.251f;
    static constexpr float DoorOpenY = -0.286f;
    static constexpr float DoorX = -0.003f;
    static constexpr float DoorSeconds = 0.25f;
    static constexpr float NextScale = 0.8f;
    static constexpr float ShrunkScale = 0.6f;

    void OpenGunDoor(bool animate);
    void CloseGunDoor(bool animate);
    bool IsDoorOpen() const noexcept { return _isMenOpen; }

    void SetBulletCount(int count) override;
    void StartBulletBreath() override;
    void StopBulletBreath() override;
    void RecoveryBullet(int count) override;
    void RecoveryBossBullet() override;
    void HideBubbleGun(bool animate) override;
    /// Re-parents under the gun, keeping the world position.
    void AttachToShooter(engine::SceneObject* targetTransform);

    engine::Handle<engine::SceneObject> bracket;
    engine::Handle<engine::SceneObject> shooterMask;
    engine::Handle<engine::SceneObject> gunDoor;
    /// The count shown on the bracket, which stays upright while the gun turns.
    engine::Handle<engine::Text> _bulletCountTex1;
    /// The level is a boss level: the door stays shut after the entry.
    bool isBossLevel = false;

protected:
    void InitGunAbout() override;
    void PlayLoopBulletAnimation(int nextColor, int bulletCount) override;
    void PlaySwitchBulletAnimation() override;
    void BoostGunAnimation(std::function<void()> callback) override;
    void RecoveryGun() override;
    void OnPlayerDragAngle(float angle) override;

private:
    bool _isMenOpen = true;
};

} // namespace game
