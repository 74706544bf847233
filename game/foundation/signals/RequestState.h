#pragma once

#include <cstdint>

namespace game {

enum class RequestState : std::int32_t { Idle = 0, Loading = 1, Completed = 2, Error = 3 };

namespace detail {
/// A worker request keeps its routine waiting until it has ended either way.
constexpr bool KeepsWaiting(RequestState state) noexcept {
    return state == RequestState::Idle || state == RequestState::Loading;
}
/// Logs a worker request's failure to the console.
void ReportWorkerError(const char* what) noexcept;
} // namespace detail

} // namespace game
