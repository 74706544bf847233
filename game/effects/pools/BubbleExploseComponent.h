#pragma once

#include "engine/scene/Vector.h"
#include "game/field/bubbles/IBubblePools.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace engine {
class ParticleSystem;
}

namespace game {

/// A bubble's burst effect. It goes back, once, to the explosion pool it was taken from when its
/// particles stop; without a session, or when it was never played, its object is destroyed.
class BubbleExploseComponent : public AutomicParticleSystemOwner, public IBubbleExplose {
public:
    using AutomicParticleSystemOwner::Play;
    /// Marks started, remembers the colour, moves to the world position, activates the object.
    void Play(BubbleColor colour, engine::Vector3 position) override;
    void RecycleSceneObject() override;
    void SetRotation(float degrees) override;

    BubbleColor BubbleColorType() const noexcept { return _bubbleColor; }

    /// The pool the effect was taken from (TREASURE for a treasure bubble's effect); 0 when it came
    /// from no pool. Set by the pool manager.
    BubbleColor poolKey{};

protected:
    BubbleColor _bubbleColor{};
};

/// A burst effect that starts its own particle system explicitly.
class ExploseComponent : public BubbleExploseComponent {
public:
    using BubbleExploseComponent::Play;
    void Play(BubbleColor colour, engine::Vector3 position) override;
    /// The particle system on this effect's own object, looked up on first use.
    engine::ParticleSystem* P1();

private:
    engine::ParticleSystem* _particles = nullptr;
};

} // namespace game
