/*
 * Checks the range before subtracting, so a returned position lies in 0 to 3: Rocket (4) gives 3.
 */
#include "game/foundation/board/BubbleProp.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game::BubblePropExtension {

int Index(BubbleProp prop) {
    int value = static_cast<int>(prop);
    if (value < 1 || value > 4) {
        throw ArgumentOutOfRangeError("prop");
    }
    return value - 1;
}

} // namespace game::BubblePropExtension
