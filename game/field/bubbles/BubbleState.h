#pragma once

#include <cstdint>

namespace game {

/// A bubble's life state. 0 or more is alive; only HANG is active.
enum class BubbleState : std::int32_t {
    HANG = 2,          ///< in the field and alive
    FALLING = 1,       ///< taken out of the field and dropping
    PREPARED_BOOM = 0, ///< hit, burst deferred; still alive
    BOOM = -1,         ///< burst, effects running
    DESTROYED = -2,    ///< finished; about to be or already back in its pool
};

namespace BubbleStateExtension {

constexpr bool Active(BubbleState state) noexcept { return state == BubbleState::HANG; }
constexpr bool Alive(BubbleState state) noexcept { return static_cast<std::int32_t>(state) >= 0; }

} // namespace BubbleStateExtension

} // namespace game
