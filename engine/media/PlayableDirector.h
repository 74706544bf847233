#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

/// A timeline player: an authored sequence of a fixed length played on real time (windows animate
/// while the game is paused). It keeps the time only; what the timeline shows is the template's.
class PlayableDirector final : public Behaviour {
public:
    double duration = 0; ///< the timeline asset's length in seconds
    double time = 0;     ///< seconds into it; set by hand to jump

    void Play() noexcept { m_playing = true; }
    void Pause() noexcept { m_playing = false; }
    bool isPlaying() const noexcept { return m_playing && time < duration; }

    void Update() override;

private:
    bool m_playing = true; ///< plays from its creation
};

} // namespace engine
