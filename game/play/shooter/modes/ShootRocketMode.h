#pragma once

#include "game/play/shooter/modes/ShootSkillMode.h"

namespace game {

/// The rocket booster: it flies along the path and strikes what its preview selected during the
/// flight; its controller commits the hits, so the arrival only ends the shot.
class ShootRocketMode final : public ShootSkillMode {
public:
    using ShootSkillMode::ShootSkillMode;

    ShooterMode ShootMode() const override { return ShooterMode::Rocket; }
    bool Shoot(std::vector<engine::Vector3> points) override;
    void Enter(std::function<void()> onEnterCompleted) override;

private:
    void OnArrived(int selected, AsyncSemaphorePtr signal);
};

} // namespace game
