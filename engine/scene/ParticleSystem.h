#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Color.h"
#include "engine/scene/Gradient.h"
#include "engine/scene/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A value picked evenly between two bounds for each new particle.
struct ParticleRange {
    float min = 0;
    float max = 0;
    bool operator==(const ParticleRange&) const = default;
};

enum class ParticleSimulationSpace {
    Local, ///< particles move with the system's object
    World, ///< particles stay where they were emitted
};

enum class ParticleBlend { Alpha, Additive };

/// One live particle; the position is relative to the object in local space, absolute in world space.
struct Particle {
    Vector3 position{};
    Vector3 velocity{}; ///< world units a second
    float age = 0;
    float lifetime = 1;
    float size = 0.1f; ///< world units across at birth
    Color color = Color::white();
};

/// A particle effect. Its emitter settings (a burst when a play starts, a rate while playing,
/// lifetimes, start speeds and sizes, gravity, colour and size over life) make particles that
/// move on scaled game time and draw from one seeded generator of their own, so the same seed and
/// frames give the same particles and the game's own random draws are never touched. The effect
/// runs for its duration of scaled game time and stops on time. When it stops by itself or through Stop,
/// every other behaviour on its object gets OnParticleSystemStopped, delivered by the frame at the
/// system's next update (never inside the call that stopped it). A system whose object is
/// deactivated stops silently.
class ParticleSystem : public Behaviour {
public:
    float duration = 1;                ///< seconds of scaled time
    bool loop = false;                 ///< a looping system never stops by itself
    bool playOnAwake = true;           ///< starts whenever its object becomes active
    Color startColor = Color::white(); ///< the colour new particles start with
    /// The start colour as a range: each particle starts with a colour between the two.
    Color startColorMin = Color::white();
    Color startColorMax = Color::white();
    /// How a particle's colour changes over its life (white and opaque throughout by default).
    Gradient colorOverLifetime;

    // Emitter settings.
    int burstCount = 0;     ///< particles emitted at once when a play starts
    float rateOverTime = 0; ///< particles a second while playing
    ParticleRange startLifetime{0.5f, 0.5f};
    ParticleRange startSpeed{1, 1};
    ParticleRange startSize{0.1f, 0.1f};
    float gravityModifier = 0;     ///< times 9.81 world units a second squared, downwards
    float sizeOverLifetimeEnd = 1; ///< the size at the end of a life, as a share of the start size
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    std::string sprite = "particle"; ///< the picture each particle shows
    ParticleBlend blend = ParticleBlend::Additive;
    int sortingOrder = 0;

    /// Starts from the beginning when stopped; a playing system keeps going. Needs an active object.
    void Play();
    /// Ends the effect; the stop notice follows at the next update.
    void Stop();

    bool isPlaying() const noexcept { return m_playing; }
    bool isStopped() const noexcept { return !m_playing; }
    /// Seconds since the current play started.
    float time() const noexcept { return m_time; }
    const std::vector<Particle>& particles() const noexcept { return m_particles; }
    int particleCount() const noexcept { return static_cast<int>(m_particles.size()); }
    /// Where a particle shows in the world.
    Vector3 WorldPosition(const Particle& particle) const;
    /// Its colour and size now, over its life.
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    /// Emits `count` particles now (up to maxParticles).
    void Emit(int count);
    /// Seeds the generator every particle system draws from (the run's seed).
    static void SeedRandom(std::uint32_t seed);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void NotifyStopped();
    void Simulate(float seconds);

    std::vector<Particle> m_particles;
    float m_emitDebt = 0; ///< particles owed to the rate, below one
    bool m_burstDue = false;
    bool m_playing = false;
    bool m_stopPending = false;
    float m_time = 0;
};

} // namespace engine
