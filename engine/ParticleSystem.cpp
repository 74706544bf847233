/*
 * Runs an effect as a timer and tells the other behaviours on its object when it ends. Stop and a
 * finished duration both set m_stopPending, which the next Update turns into one round of notices.
 */
#include "engine/ParticleSystem.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <vector>

namespace engine {

void ParticleSystem::Play() {
    if (m_playing || !isActiveAndEnabled()) {
        return;
    }
    m_playing = true;
    // Playing again before the next update drops the notice for the earlier stop.
    m_stopPending = false;
    m_time = 0;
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
}

void ParticleSystem::Update() {
    if (m_playing) {
        m_time += Time::deltaTime();
        if (!loop && m_time >= duration) {
            m_playing = false;
            m_stopPending = true;
        }
    }
    if (m_stopPending) {
        // Cleared before the notices go out: a receiver may call Play and then Stop, and clearing
        // afterwards would lose that new stop.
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
    for (const auto& receiver : receivers) {
        if (!object.IsAlive()) {
            return;
        }
        // An earlier receiver may have destroyed this one.
        if (receiver.IsAlive()) {
            receiver->OnParticleSystemStopped();
        }
    }
}

} // namespace engine
