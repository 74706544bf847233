/*
 * Builds a random bit array by flipping whichever side is smaller, set or clear, so at most half
 * the positions are ever drawn for.
 */
#include "ui/widgets/RandomUtils.h"

#include "game/field/board/FieldRandom.h"

#include <algorithm>

namespace game::ui {

namespace {

constexpr int MaxRedraws = 10;

/// Turns `k` positions from `from` to its opposite, drawing each; then the first ones still `from`.
void Flip(BitArray& bits, int maxExclusive, int k, bool from) {
    int flipped = 0;
    int redraws = 0;
    for (int turn = 0; turn < k; ++turn) {
        for (;;) {
            const int at = FieldRandom::Range(0, maxExclusive);
            if (bits.Get(at) == from) {
                bits.Set(at, !from);
                ++flipped;
                break;
            }
            // The redraw count is shared by all turns: once ten are spent, a later turn gets a
            // single draw and is lost if that collides.
            if (redraws >= MaxRedraws) {
                break; // the turn is used up
            }
            ++redraws;
        }
    }
    // Makes up for lost turns, so exactly k bits change as long as k positions held `from`.
    for (int i = 0; i < maxExclusive && flipped < k; ++i) {
        if (bits.Get(i) == from) {
            bits.Set(i, !from);
            ++flipped;
        }
    }
}

} // namespace

BitArray RandomUtils::GetRandomArray(int maxExclusive, int count) {
    BitArray bits(std::max(maxExclusive, 0));
    if (maxExclusive <= 0) {
        return bits;
    }
    if (maxExclusive < count) {
        bits.SetAll(true);
    } else if (maxExclusive - count < count) {
        // For 10 positions and count 8, all are set and 2 cleared; count equal to maxExclusive
        // clears none.
        bits.SetAll(true);
        Flip(bits, maxExclusive, maxExclusive - count, true);
    } else {
        Flip(bits, maxExclusive, std::max(count, 0), false);
    }
    return bits;
}

} // namespace game::ui
