#pragma once

#include "game/foundation/common/EnumFlags.h"

#include <cstdint>
#include <string_view>

namespace game {

/// Bit set of the boosters a level offers; also the booster argument of several bus messages.
enum class LevelProps : std::int32_t {
    None = 0,
    Laser = 1,
    Rocket = 2,
    Bomb = 4,
    Nectar = 8,
};

template <>
struct EnableEnumFlags<LevelProps> : std::true_type {};

namespace LevelPropsExtension {

/// Bomb 0, Nectar 1, Laser 2, Rocket 3. Throws std::out_of_range naming "prop" for any other
/// value, a combination of bits included.
int Index(LevelProps prop);

/// The display label of a single booster ("横向打穿" for Laser ...); empty for any other value.
std::string_view Meaning(LevelProps prop) noexcept;

} // namespace LevelPropsExtension

} // namespace game
