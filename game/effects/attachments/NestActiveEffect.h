#pragma once

#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace game {

/// An effect of the nest's templates with no pool: it destroys its object when its particles stop
/// after a play.
class NestActiveEffect : public AutomicParticleSystemOwner {
public:
    void RecycleSceneObject() override;
};

} // namespace game
