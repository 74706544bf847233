#pragma once

#include <cstdint>

namespace game {

/// The daily-task counters a play feeds.
enum class EnumTaskType : std::int32_t {
    Eliminate = 1, ///< bubbles burst
    Fail = 2,      ///< bubbles dropped
    Reflex = 3,
    GoLevel = 4,
    GetStar = 5,
};

} // namespace game
