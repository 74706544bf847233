#pragma once

#include "game/play/shooter/modes/ShootSkillMode.h"

namespace game {

/// The bomb booster: it lands on the free seat and bursts the cells around it.
class ShootBombMode final : public ShootSkillMode {
public:
    using ShootSkillMode::ShootSkillMode;

    ShooterMode ShootMode() const override { return ShooterMode::Bomb; }
    bool Shoot(std::vector<engine::Vector3> points) override;
    void Enter(std::function<void()> onEnterCompleted) override;
};

} // namespace game
