/*
 * Forwards requests to Audio under the source's instance id and keeps a flag and a start time. No
 * event marks a clip's end; isPlaying works it out from the clock.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Time.h"
#include "engine/media/Audio.h"

#include <algorithm>

namespace engine {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        return;
    }
    // The flag stays set after a clip runs out, so a replay sends a Stop even for a sound that has
    // already ended.
    if (m_playing && clip) {
        Audio::Stop(InstanceId());
    }
    m_playing = true;
    m_startedAt = Time::realtimeSinceStartup();
    if (clip) {
        Audio::Play(InstanceId(), *clip, loop, m_volume);
    }
}

void AudioSource::Stop() {
    if (!m_playing) {
        return;
    }
    m_playing = false;
    if (clip) {
        Audio::Stop(InstanceId());
    }
}

bool AudioSource::isPlaying() const {
    if (!m_playing) {
        return false;
    }
    return loop || (clip && Time::realtimeSinceStartup() - m_startedAt < clip->length);
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_playing) {
        Audio::SetVolume(InstanceId(), m_volume);
    }
}

void AudioSource::Awake() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

} // namespace engine
