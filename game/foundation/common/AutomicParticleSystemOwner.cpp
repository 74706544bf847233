/*
 * Play arms a flag, and the next stop consumes it and recycles the object.
 */
#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace game {

void AutomicParticleSystemOwner::Play() { playActive = true; }

void AutomicParticleSystemOwner::OnParticleSystemStopped() {
    if (!playActive) {
        return;
    }
    // Cleared before recycling, so a Play made inside RecycleSceneObject stays armed.
    playActive = false;
    RecycleSceneObject();
}

} // namespace game
