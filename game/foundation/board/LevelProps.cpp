/*
 * Translates a single booster bit into a position or a display label. Positions follow the order
 * of BubbleProp, not of the bits, so Laser, with bit value 1, gives 2.
 */
#include "game/foundation/board/LevelProps.h"

#include "game/foundation/common/ArgumentOutOfRangeError.h"

namespace game::LevelPropsExtension {

int Index(LevelProps prop) {
    switch (prop) {
    case LevelProps::Bomb: return 0;
    case LevelProps::Nectar: return 1;
    case LevelProps::Laser: return 2;
    case LevelProps::Rocket: return 3;
    default: throw ArgumentOutOfRangeError("prop");
    }
}

// Unlike Index, this does not throw for None or a combination.
std::string_view Meaning(LevelProps prop) noexcept {
    switch (prop) {
    case LevelProps::Laser: return "横向打穿";
    case LevelProps::Rocket: return "极速火箭";
    case LevelProps::Bomb: return "范围爆炸";
    case LevelProps::Nectar: return "多色消除";
    default: return {};
    }
}

} // namespace game::LevelPropsExtension
