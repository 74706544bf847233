#pragma once

#include <cstdint>

namespace game {

/// A colour skill a bubble can take.
enum class BubbleSkill : std::int32_t {
    Paint = 1,
    Erase = 2,
};

} // namespace game
