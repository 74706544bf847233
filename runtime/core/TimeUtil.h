#pragma once

#include <chrono>
#include <cstdint>

namespace Kelvra {

/// Wall-clock time for the framework's records.
class TimeUtil {
public:
    /// The instant 1970-01-01 00:00:00 UTC.
    static constexpr std::chrono::system_clock::time_point St{};

    /// Milliseconds from St to now (UTC): the engine's wall clock while an engine runs, else the system's.
    static std::int64_t TimeMilliseconds();
    /// Milliseconds from St to the instant, to the nearest whole millisecond; a tie goes to the even value.
    static std::int64_t ToMilliseconds(std::chrono::system_clock::time_point instant);
};

} // namespace Kelvra
