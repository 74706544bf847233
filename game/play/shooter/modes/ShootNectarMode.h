#pragma once

#include "game/play/shooter/modes/ShootSkillMode.h"

namespace game {

/// The rainbow booster: it lands on the free seat and takes the colours it touches.
class ShootNectarMode final : public ShootSkillMode {
public:
    using ShootSkillMode::ShootSkillMode;

    ShooterMode ShootMode() const override { return ShooterMode::Nectar; }
    bool Shoot(std::vector<engine::Vector3> points) override;
    void Enter(std::function<void()> onEnterCompleted) override;
};

} // namespace game
