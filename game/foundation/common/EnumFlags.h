/*
 * Gives enum classes bitwise operators by casting to the underlying integer and back, but only for
 * enums whose EnableEnumFlags is specialised to true, so other enum classes keep their strictness.
 */
#pragma once

#include <type_traits>

namespace game {

/// Opt-in for bit-set operators on an enum class: specialise with `: std::true_type`.
template <typename E>
struct EnableEnumFlags : std::false_type {};

template <typename E>
concept FlagEnum = std::is_enum_v<E> && EnableEnumFlags<E>::value;

template <FlagEnum E>
constexpr E operator|(E a, E b) noexcept {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}

template <FlagEnum E>
constexpr E operator&(E a, E b) noexcept {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

template <FlagEnum E>
constexpr E operator^(E a, E b) noexcept {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) ^ static_cast<U>(b));
}

template <FlagEnum E>
constexpr E operator~(E a) noexcept {
    using U = std::underlying_type_t<E>;
    // Sets every other bit of the underlying type, even ones no enumerator names, so mask the
    // result with &.
    return static_cast<E>(~static_cast<U>(a));
}

template <FlagEnum E>
constexpr E& operator|=(E& a, E b) noexcept {
    return a = a | b;
}

template <FlagEnum E>
constexpr E& operator&=(E& a, E b) noexcept {
    return a = a & b;
}

/// Whether every bit of `bits` is set in `value`.
template <FlagEnum E>
constexpr bool HasFlags(E value, E bits) noexcept {
    // With value 5, bits 4 gives true and bits 6 gives false, since 5 & 6 is 4. Zero bits always
    // give true.
    return (value & bits) == bits;
}

} // namespace game
