#pragma once

#include "engine/media/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

/// Plays one clip at a time on an active object. A source plays in real time, whatever the time
/// scale (a paused game still hears its sounds end); disabling or destroying it stops it. A looping
/// source without a clip counts as playing but is heard as silence. Main thread only.
class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0; ///< 0 flat, 1 positional; the mixer plays every source flat
    int priority = 128;     ///< 0 most important ... 256 least

    /// Plays the clip from its start (stopping what played); nothing on an inactive object.
    void Play();
    void Stop();
    /// Playing and not yet at the end of a clip that does not loop.
    bool isPlaying() const;
    float volume() const noexcept { return m_volume; }
    /// Takes effect on the playing sound at once; clamped to 0..1.
    void SetVolume(float volume);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_playing = false;
    float m_startedAt = 0; ///< real time since start-up
    float m_volume = 1;
};

} // namespace engine
