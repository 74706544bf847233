#pragma once

#include "game/foundation/board/LevelProps.h"
#include "game/foundation/board/ShooterMode.h"

namespace game::ShooterModeExtension {

/// The four boosters the bottom bar arms: Bomb, Nectar, Laser and Rocket.
constexpr bool IsSkillMode(ShooterMode mode) noexcept {
    return mode == ShooterMode::Bomb || mode == ShooterMode::Nectar || mode == ShooterMode::Laser ||
           mode == ShooterMode::Rocket;
}

/// The booster's bit of LevelProps; None for every other mode.
constexpr LevelProps Prop(ShooterMode mode) noexcept {
    switch (mode) {
    case ShooterMode::Bomb: return LevelProps::Bomb;
    case ShooterMode::Nectar: return LevelProps::Nectar;
    case ShooterMode::Laser: return LevelProps::Laser;
    case ShooterMode::Rocket: return LevelProps::Rocket;
    default: return LevelProps::None;
    }
}

} // namespace game::ShooterModeExtension
