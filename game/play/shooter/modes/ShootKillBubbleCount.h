#pragma once

#include "engine/scene/Vector.h"

#include <vector>

namespace game {

/// One cluster of the final flurry: its cells and where its bubbles are.
struct ShootKillBubbleCount {
    std::vector<int> ids;
    engine::Vector3 position{};    ///< centroid of the cluster's bubbles
    engine::Vector3 allposition{}; ///< sum of their world positions
};

} // namespace game
