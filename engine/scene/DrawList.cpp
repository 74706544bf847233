#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<float> FlowLight::Progress() const {
    // A non-positive duration crosses in a second, as the material's own default does.
    const float crossing = duration > 0 ? duration : 1.0f;
    const float since = time - startDelay;
    if (!std::isfinite(since) || since < 0) {
        return std::nullopt;
    }
    const float period = crossing + std::max(0.0f, interval);
    const float phase = std::fmod(since, period);
    if (phase >= crossing) {
        return std::nullopt;
    }
    return phase / crossing;
}

} // namespace engine
