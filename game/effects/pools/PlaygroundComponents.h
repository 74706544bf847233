#pragma once

#include "engine/scene/Object.h"
#include "game/effects/decorators/TreasureComponent.h"
#include "game/effects/follow/TaijiExplosionComponent.h"
#include "game/effects/hud/AnimateStarComponent.h"
#include "game/effects/hud/ScoreUI.h"
#include "game/effects/pools/BuyPropFlyComponent.h"
#include "game/effects/pools/EliminateExplosion.h"
#include "game/effects/pools/SiloExplosion.h"
#include "game/effects/tools/Missile.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"
#include "game/foundation/common/BaseBehaviour.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/BulletComponent.h"

namespace game {

// Behaviours of pooled playground objects whose features are built on top of the pools (bullets,
// boosters, missiles, treasures, score labels, star flights, ...). Each is defined here with only
// what the pools touch, so the pools can hand them out; the feature that owns one replaces its
// definition here with its own header.

class SpecialGuideAnimationComponent : public BaseBehaviour {};

} // namespace game
