/*
 * Simulates particles on the CPU: Update emits, ages and moves them by the frame's delta time,
 * then handles the end of the effect. Play and Stop just set flags; the burst, the rate emission
 * and the stop notice wait for Update. Random draws come from one generator shared by all systems,
 * so their order decides what a seed produces. Particles already alive keep moving after a stop
 * until they expire or OnDisable clears them.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace engine {

namespace {

constexpr std::uint32_t DefaultSeed = 1;

std::mt19937& Random() {
    static std::mt19937 random(DefaultSeed);
    static const ResetOnce reset{"ParticleSystem.Random", [] { random.seed(DefaultSeed); }};
    return random;
}

float Pick(ParticleRange range) {
    // An empty or reversed range gives min without drawing, so a fixed setting does not advance
    // the shared generator.
    if (range.max <= range.min) {
        return range.min;
    }
    // The bits are taken by hand: distributions differ between standard libraries.
    const float unit = static_cast<float>(Random()() >> 8) / static_cast<float>(1u << 24);
    // unit lies in [0, 1), as 24 bits fit a float exactly: range 2 to 4 with unit 0.25 gives 2.5.
    return range.min + (range.max - range.min) * unit;
}

} // namespace

void ParticleSystem::SeedRandom(std::uint32_t seed) { Random().seed(seed); }

void ParticleSystem::Emit(int count) {
    const Vector3 origin = gameObject() != nullptr ? gameObject()->position() : Vector3{};
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        Particle p;
        const float angle = Pick({0, 2 * std::numbers::pi_v<float>});
        const float speed = Pick(startSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        // The floor keeps the later age / lifetime divisions away from zero.
        p.lifetime = std::max(Pick(startLifetime), 0.001f);
        p.size = Pick(startSize);
        // Drawn even when the colour is fixed, so colour settings do not shift the random sequence
        // of later particles.
        const float t = Pick({0, 1});
        p.color = startColorMin == startColorMax ? startColor
                                                 : Color{startColorMin.r + (startColorMax.r - startColorMin.r) * t,
                                                         startColorMin.g + (startColorMax.g - startColorMin.g) * t,
                                                         startColorMin.b + (startColorMax.b - startColorMin.b) * t,
                                                         startColorMin.a + (startColorMax.a - startColorMin.a) * t};
        if (simulationSpace == ParticleSimulationSpace::World) {
            p.position = origin;
        }
        m_particles.push_back(p);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (simulationSpace == ParticleSimulationSpace::World || gameObject() == nullptr) {
        return particle.position;
    }
    return gameObject()->position() + particle.position;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    const Color over = colorOverLifetime.Evaluate(particle.age / particle.lifetime);
    return {particle.color.r * over.r, particle.color.g * over.g, particle.color.b * over.b, particle.color.a * over.a};
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    const float t = particle.age / particle.lifetime;
    return particle.size * (1 + (sizeOverLifetimeEnd - 1) * t);
}

void ParticleSystem::Simulate(float seconds) {
    if (m_playing) {
        if (m_burstDue) {
            m_burstDue = false;
            Emit(burstCount);
        }
        if (rateOverTime > 0) {
            // Fractions carry over: rate 10 over 0.25 s owes 2.5, so 2 are emitted and 0.5 waits.
            // Particles refused by maxParticles are not owed again.
            m_emitDebt += rateOverTime * seconds;
            const int whole = static_cast<int>(m_emitDebt);
            m_emitDebt -= static_cast<float>(whole);
            Emit(whole);
        }
    }
    if (m_particles.empty()) {
        return;
    }
    const float fall = 9.81f * gravityModifier * seconds;
    std::size_t kept = 0;
    for (Particle& p : m_particles) {
        p.age += seconds;
        if (p.age >= p.lifetime) {
            continue;
        }
        p.velocity.y -= fall;
        p.position = p.position + p.velocity * seconds;
        // Survivors are compacted in place and keep their order; kept never passes the element
        // being read.
        m_particles[kept++] = p;
    }
    m_particles.resize(kept);
}

void ParticleSystem::Play() {
    if (m_playing || !isActiveAndEnabled()) {
        return;
    }
    m_playing = true;
    // Playing again before the next Update cancels the notice still owed for the last stop.
    m_stopPending = false;
    m_time = 0;
    m_emitDebt = 0;
    m_burstDue = true;
}

void ParticleSystem::Stop() {
    if (!m_playing) {
        return;
    }
    m_playing = false;
    m_stopPending = true;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    m_playing = false;
    m_stopPending = false;
    m_particles.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
    if (m_playing) {
        m_time += Time::deltaTime();
        if (!loop && m_time >= duration) {
            m_playing = false;
            m_stopPending = true;
        }
    }
    if (m_stopPending) {
        // Cleared before the callbacks, so a receiver that calls Play or Stop sets state that
        // lasts.
        m_stopPending = false;
        NotifyStopped();
    }
}

void ParticleSystem::NotifyStopped() {
    SceneObject* owner = gameObject();
    if (owner == nullptr) {
        return;
    }
    // A receiver may recycle, deactivate or destroy the object: collect weak handles first, and
    // stop once the object is on its way out.
    Handle<SceneObject> object(owner);
    std::vector<Handle<Behaviour>> receivers;
    for (const auto& component : owner->components()) {
        if (component.get() != this) {
            receivers.emplace_back(component.get());
        }
    }
    // This loop touches locals alone, since a callback may free this component along with its
    // object.
    for (const auto& receiver : receivers) {
        if (!object.IsAlive()) {
            return;
        }
        if (receiver.IsAlive()) {
            receiver->OnParticleSystemStopped();
        }
    }
}

} // namespace engine
