#pragma once

#include <cstdint>

namespace game {

/// How one bubble of a ring bursts.
struct BoomCase {
    /// Not stopped by an attachment that can stop a burst (the attachments go either way).
    bool DeepBoom = false;
    /// Without the bubble's own sound: the boom manager plays the elimination's sound and effect.
    bool Silent = false;
    /// The cascade step of the burst (the transaction's TurnInRound); −1 for the nectar prop.
    std::int32_t TurnInRound = 0;

    bool operator==(const BoomCase&) const = default;
};

} // namespace game
