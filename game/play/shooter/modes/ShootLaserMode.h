#pragma once

#include "game/play/shooter/modes/ShootSkillMode.h"

namespace game {

/// The horizontal laser: it strikes the row of the cell the path hit (`seat`, not the landing seat).
class ShootLaserMode final : public ShootSkillMode {
public:
    using ShootSkillMode::ShootSkillMode;

    ShooterMode ShootMode() const override { return ShooterMode::Laser; }
    bool Shoot(std::vector<engine::Vector3> points) override;
    void Enter(std::function<void()> onEnterCompleted) override;
};

} // namespace game
