#pragma once

#include <cstdint>

namespace game {

/// The game manager's state. IDLE → START (level built) → STARTED (entry animation done) →
/// PAUSE ↔ STARTED → DEFEAT or VICTORY; leaving goes through QUIT and IDLE.
enum class GameState : std::int32_t {
    IDLE = 0,
    START = 1,
    STARTED = 2,
    PAUSE = 3,
    DEFEAT = 4,
    VICTORY = 5,
    QUIT = 6,
};

} // namespace game
