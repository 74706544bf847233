#pragma once

#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace game {

/// The ice ball's hit effect at the shooter: when its particles stop it goes back to the ice
/// ball's killed-effect pool, or is removed without a play.
class IceBallShooterEffect : public AutomicParticleSystemOwner {
public:
    void RecycleSceneObject() override;
};

} // namespace game
