#pragma once

#include "game/foundation/common/EnumFlags.h"

#include <cstdint>

namespace game {

/// Bit set of decorators on a cell. Treasure (the cell carries a gem) and Effect carry the plain mark.
enum class BubbleDecorator : std::int32_t {
    None = 0,
    Treasure = 1,
    FirePower = 2,
    Electricity = 4,
    Effect = 8,
    Energy = 16,
};

template <>
struct EnableEnumFlags<BubbleDecorator> : std::true_type {};

namespace BubbleDecoratorExtension {

/// Treasure 0 ... Energy 4. Throws std::out_of_range naming "decorator" for any other value,
/// a combination of bits included.
int Index(BubbleDecorator decorator);

constexpr int Value(BubbleDecorator decorator) noexcept { return static_cast<int>(decorator); }

} // namespace BubbleDecoratorExtension

} // namespace game
