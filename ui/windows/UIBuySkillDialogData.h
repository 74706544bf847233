#pragma once

#include "game/foundation/board/ShooterMode.h"
#include "game/foundation/hub/LogicData.h"

namespace game {

/// The buy-booster window's data ("UI_BuyProp"): the booster offered.
struct UIBuySkillDialogData : LogicData {
    ShooterMode shooterMode = ShooterMode::Bomb;
};

} // namespace game
