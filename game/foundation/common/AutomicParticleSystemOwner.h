#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// A one-shot particle effect that hands itself back to its pool when its particle system stops.
/// The engine's particle system on the same object calls OnParticleSystemStopped when it stops.
class AutomicParticleSystemOwner : public engine::Behaviour {
public:
    /// Arms the recycle; the subclass or the pool owner starts the particle system.
    virtual void Play();
    /// Recycles at most once per Play: a second stop without a new Play does nothing.
    void OnParticleSystemStopped() override;
    /// Each effect returns itself to its pool here; nothing in the base.
    virtual void RecycleSceneObject() {}

    bool playActive = false; ///< true between Play and the first stop
};

} // namespace game
