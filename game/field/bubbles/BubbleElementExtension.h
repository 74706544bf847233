#pragma once

#include <array>
#include <cstdint>

namespace game {

/// The cell elements that special kinds attach to a bubble.
enum class BubbleElement : std::int32_t {
    MISSILE_TARGET = 2,
    VINE_GROW_BOTTOM = 32,
    ADD_SUBTRACT_STATE = 64,
};

namespace BubbleElementExtension {

inline constexpr std::array<BubbleElement, 3> AllElements{
    BubbleElement::MISSILE_TARGET, BubbleElement::VINE_GROW_BOTTOM, BubbleElement::ADD_SUBTRACT_STATE};

/// The element's position in AllElements; throws std::out_of_range (the key-not-found error) for any other value.
int Index(BubbleElement element);

constexpr int Value(BubbleElement element) noexcept { return static_cast<int>(element); }
constexpr BubbleElement ToElement(int value) noexcept { return static_cast<BubbleElement>(value); }

} // namespace BubbleElementExtension

} // namespace game
