/*
 * Advances time while playing by the unscaled frame delta and stops it at duration.
 */
#include "engine/PlayableDirector.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

void PlayableDirector::Update() {
    if (m_playing && time < duration) {
        time = std::min(duration, time + static_cast<double>(Time::unscaledDeltaTime()));
    }
}

} // namespace engine
