#pragma once

#include "game/foundation/LogicData.h"
#include "game/foundation/ShooterMode.h"

namespace game {

/// The buy-booster window's data ("UI_BuyProp"): the booster offered.
struct UIBuySkillDialogData : LogicData {
    ShooterMode shooterMode = ShooterMode::Bomb;
};

} // namespace game
