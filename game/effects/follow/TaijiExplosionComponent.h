#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Vector.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"

namespace game {

/// The burst shown when one colour of a two-colour bubble is erased: its ring and three sparks take
/// the erased colour and fade out over their lifetime. It goes back to its pool when its particles
/// stop; without a session or pool manager it is removed.
class TaijiExplosionComponent : public AutomicParticleSystemOwner {
public:
    using AutomicParticleSystemOwner::Play;
    /// Marks the effect started, tints the ring and the sparks with `color` fading from opaque to
    /// clear (rebuilt on every play), moves it to the world position and shows it.
    void Play(engine::Color color, engine::Vector3 position);
    void RecycleSceneObject() override;

    /// The particle systems of its own object and of its children 0, 1 and 2; looked up on first
    /// use and kept; nullptr where there is none.
    engine::ParticleSystem* RingPS();
    engine::ParticleSystem* SPS0();
    engine::ParticleSystem* SPS1();
    engine::ParticleSystem* SPS2();

private:
    engine::ParticleSystem* Spark(engine::Handle<engine::ParticleSystem>& field, std::size_t child);

    engine::Handle<engine::ParticleSystem> _ringParticleSystem;
    engine::Handle<engine::ParticleSystem> _spark1;
    engine::Handle<engine::ParticleSystem> _spark2;
    engine::Handle<engine::ParticleSystem> _spark3;
};

} // namespace game
