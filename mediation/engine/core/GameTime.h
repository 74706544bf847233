#pragma once

#include <chrono>
#include <cstdint>

namespace OrvanMediation::Utils {

/// The library's clock, on the engine's wall clock (the system clock when no engine runs).
/// Milliseconds and seconds are rounded to the nearest, halves to the even value; microseconds are
/// truncated. Any thread.
class GameTime {
public:
    /// 100-nanosecond ticks since 1970-01-01 00:00:00 UTC.
    using Ticks = std::int64_t;

    static std::int64_t GetTimestamps();
    /// The milliseconds of a given moment.
    static std::int64_t GetTimestamps(std::chrono::system_clock::time_point time);
    static std::int64_t GetTimeSeconds();
    static std::int64_t GetTimeMicroSeconds();

    static Ticks NowTicks();
    static std::int64_t MillisecondsOf(Ticks ticks) noexcept;
    static std::int64_t SecondsOf(Ticks ticks) noexcept;
    static std::int64_t MicrosecondsOf(Ticks ticks) noexcept;
};

} // namespace OrvanMediation::Utils
