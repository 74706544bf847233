#pragma once

#include "engine/scene/Vector.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace game {

/// The effect of a falling bubble being collected. When its particles stop it goes back to its
/// pool; without a session its object is destroyed.
class CollectComponent : public AutomicParticleSystemOwner {
public:
    using AutomicParticleSystemOwner::Play;
    /// Marks started and moves to the world position (the pool hands it out active).
    void Play(engine::Vector3 position);
    void RecycleSceneObject() override { Recycle(); }
    void Recycle();
};

/// A drop effect with no pool: it stays where it is while a session exists and destroys itself
/// without one.
class DropComponent : public AutomicParticleSystemOwner {
public:
    using AutomicParticleSystemOwner::Play;
    void Play(engine::Vector3 position);
    void RecycleSceneObject() override { Recycle(); }
    void Recycle();
};

} // namespace game
