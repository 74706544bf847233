#pragma once

#include <cstdint>

namespace game {

/// The stages one shot passes through, in the values the game keeps for them.
enum class RoundLifecycle : std::int32_t {
    StartRound = 1,     ///< the shooter, when a touch begins or moves to aim
    Shooting = 2,       ///< the shooter, once fired
    ShootCompleted = 3, ///< the shooter, when the fired bullet arrives
    StartLoop = 4,      ///< the cascade, at the start of each loop
    RoundReady = 5,     ///< the shoot mode, when the bullet reaches its seat
    HangSkill = 6,      ///< the cascade, before a loop that releases held skills
    PostSkill = 7,      ///< the cascade, after the last ordinary loop
    EndLoop = 8,        ///< the cascade, at the end of each loop
    PostEffect = 9,     ///< the level play, after the cascade
    Cancel = 10,        ///< the shooter, when a shot is called off
    EndRound = 11,      ///< the level play, after PostEffect
};

} // namespace game
