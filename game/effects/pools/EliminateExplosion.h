#pragma once

#include "engine/scene/Vector.h"
#include "game/effects/pools/BubbleExploseComponent.h"
#include "game/field/cascade/Eliminate.h"

namespace game {

/// The pooled burst that marks a bubble taken by a special elimination (rainbow, lightning, mesh,
/// fire power). It goes back to the pool of its kind when its particles stop; without a session
/// or pool manager its object is destroyed.
class EliminateExplosion : public BubbleExploseComponent {
public:
    using BubbleExploseComponent::Play;
    /// Marks the effect playing, moves it to the world position and shows it.
    void Play(engine::Vector3 position);
    /// A kind of 0 or less recycles as a plain bubble explosion.
    void RecycleSceneObject() override;

    /// The elimination kind the template belongs to.
    ExplosionEffect eliminate = ExplosionEffect::None;
};

} // namespace game
