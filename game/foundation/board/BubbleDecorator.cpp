/*
 * Turns a single decorator bit into its position by exact match, so None and a combined value such
 * as 3 (Treasure with FirePower) reach the default and throw.
 */
#include "game/foundation/board/BubbleDecorator.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game::BubbleDecoratorExtension {

int Index(BubbleDecorator decorator) {
    switch (decorator) {
    case BubbleDecorator::Treasure: return 0;
    case BubbleDecorator::FirePower: return 1;
    case BubbleDecorator::Electricity: return 2;
    case BubbleDecorator::Effect: return 3;
    case BubbleDecorator::Energy: return 4;
    default: throw ArgumentOutOfRangeError("decorator");
    }
}

} // namespace game::BubbleDecoratorExtension
