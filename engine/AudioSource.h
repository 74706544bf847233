#pragma once

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"

namespace engine {

/// Plays a clip on its scene object. The headless backend plays nothing; whether it plays is kept
/// for tests.
class AudioSource : public Behaviour {
public:
    AudioClipRef clip;
    bool loop = false;

    /// Needs an active object; a playing source starts its clip again.
    void Play() {
        if (isActiveAndEnabled()) {
            m_playing = true;
        }
    }
    void Stop() noexcept { m_playing = false; }
    bool isPlaying() const noexcept { return m_playing; }

    void OnDisable() override { m_playing = false; }

private:
    bool m_playing = false;
};

} // namespace engine
