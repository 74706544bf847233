/*
 * Maps effect enums to zero-based indexes, rejecting None and out-of-range values by throwing.
 */
#include "game/field/cascade/Eliminate.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"

#include <array>

namespace game {

int EliminateExtension::Index(Eliminate kind) {
    // A permutation, not value minus 1: SkillLightning (6) reads slot 5 and gives 7, while
    // SkillDeepBoom (7) gives 5.
    static constexpr std::array<int, 12> indexes{0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11};
    const int value = Value(kind);
    if (value < 1 || value > 12) {
        throw ArgumentOutOfRangeError("eliminate");
    }
    return indexes[static_cast<std::size_t>(value - 1)];
}

int ExplosionEffectExtension::Index(ExplosionEffect effect) {
    const int value = static_cast<int>(effect);
    if (value < 1 || value > 4) {
        throw ArgumentOutOfRangeError("eliminate");
    }
    return value - 1;
}

} // namespace game
