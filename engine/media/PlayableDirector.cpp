/*
 * Adds unscaled frame time while playing, capped so that time lands exactly on duration.
 */
#include "engine/media/PlayableDirector.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void PlayableDirector::Update() {
    if (m_playing && time < duration) {
        time = std::min(duration, time + static_cast<double>(Time::unscaledDeltaTime()));
    }
}

} // namespace engine
