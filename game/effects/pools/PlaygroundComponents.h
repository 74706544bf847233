#pragma once

#include "engine/Object.h"
#include "game/foundation/AutomicParticleSystemOwner.h"
#include "game/effects/decorators/TreasureComponent.h"
#include "game/effects/follow/TaijiExplosionComponent.h"
#include "game/effects/pools/BuyPropFlyComponent.h"
#include "game/effects/pools/EliminateExplosion.h"
#include "game/effects/pools/SiloExplosion.h"
#include "game/effects/tools/Missile.h"
#include "game/foundation/BaseBehaviour.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/BulletComponent.h"

namespace game {

// Behaviours of pooled playground objects whose features are built on top of the pools (bullets,
// boosters, missiles, treasures, score labels, star flights, ...). Each is defined here with only
// what the pools touch, so the pools can hand them out; the feature that owns one replaces its
// definition here with its own header.

class SpecialGuideAnimationComponent : public BaseBehaviour {};
/// A score label shown where bubbles burst.
class ScoreUI : public BaseBehaviour {};

/// The star that flies to the star bar. At most one waits in the pending slot.
class AnimateStarComponent : public BaseBehaviour {
public:
    /// The star waiting in the pending slot, or nullptr.
    static AnimateStarComponent* ExistComponent() noexcept { return s_exist.Get(); }
    static void SetExistComponent(AnimateStarComponent* star) noexcept { s_exist = star; }
    /// Empties the pending slot (the play screen goes).
    static void PullExistComponemt() noexcept { s_exist.Reset(); }

private:
    static inline engine::Handle<AnimateStarComponent> s_exist;
};

} // namespace game
