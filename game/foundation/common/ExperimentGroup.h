#pragma once

#include <cstdint>

namespace game {

/// A player's group in an A/B experiment; Invalidate when the player is in none.
enum class ExperimentGroup : std::int32_t {
    Invalidate = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

static_assert(static_cast<int>(ExperimentGroup::Z) == 26);

} // namespace game
