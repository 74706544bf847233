/*
 * Maps a single flag bit to its position by exact match; AddSubtractState (64) has no position and
 * throws, as does a word still carrying arrow bits.
 */
#include "game/foundation/board/BubbleFlags.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game::BubbleFlagsExtension {

int Index(BubbleFlags flags) {
    switch (flags) {
    case BubbleFlags::Adhesion: return 0;
    case BubbleFlags::MissileTarget: return 1;
    case BubbleFlags::Clockwise: return 2;
    case BubbleFlags::MetalState: return 3;
    case BubbleFlags::CloudState: return 4;
    case BubbleFlags::VineGrowBottom: return 5;
    default: throw ArgumentOutOfRangeError("flags");
    }
}

} // namespace game::BubbleFlagsExtension
