#pragma once

#include "game/foundation/common/BitArray.h"

namespace game::ui {

/// Random sets of positions, drawn from the game's seeded random source (the field's generator,
/// which the app's --seed restarts), so a run repeats with its seed.
class RandomUtils {
public:
    /// A bit array of `maxExclusive` positions with min(count, maxExclusive) of them set. Repeated
    /// draws are retried at most 10 times per call; what is still missing then is taken from index 0
    /// upward, so the low indices are favoured only after many collisions.
    static BitArray GetRandomArray(int maxExclusive, int count);
};

} // namespace game::ui
