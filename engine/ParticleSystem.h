#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Gradient.h"

namespace engine {

/// A particle effect, kept as state only: the headless backend draws nothing, but the effect runs
/// for its duration of scaled game time and stops on time. When it stops by itself or through Stop,
/// every other behaviour on its object gets OnParticleSystemStopped, delivered by the frame at the
/// system's next update (never inside the call that stopped it). A system whose object is
/// deactivated stops silently.
class ParticleSystem : public Behaviour {
public:
    float duration = 1;      ///< seconds of scaled time
    bool loop = false;       ///< a looping system never stops by itself
    bool playOnAwake = true; ///< starts whenever its object becomes active
    Color startColor = Color::white(); ///< the colour new particles start with
    /// The start colour as a range: each particle starts with a colour between the two.
    Color startColorMin = Color::white();
    Color startColorMax = Color::white();
    /// How a particle's colour changes over its life (white and opaque throughout by default).
    Gradient colorOverLifetime;

    /// Starts from the beginning when stopped; a playing system keeps going. Needs an active object.
    void Play();
    /// Ends the effect; the stop notice follows at the next update.
    void Stop();

    bool isPlaying() const noexcept { return m_playing; }
    bool isStopped() const noexcept { return !m_playing; }
    /// Seconds since the current play started.
    float time() const noexcept { return m_time; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void NotifyStopped();

    bool m_playing = false;
    bool m_stopPending = false;
    float m_time = 0;
};

} // namespace engine
