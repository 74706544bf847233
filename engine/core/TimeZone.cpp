/*
 * Converts milliseconds between UTC and local time, one class through the C library's zone rules
 * and one through a clock's current offset. The system conversions split off the millisecond part,
 * convert whole seconds and add the part back.
 */
#include "engine/core/TimeZone.h"

#include "engine/core/Time.h"

#include <ctime>

namespace engine {

namespace {

// Rounds towards minus infinity, so the millisecond part stays 0 to 999 before 1970 too: -1 ms
// gives second -1 and part 999, not second 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

std::int64_t SystemTimeZone::ToLocalMs(std::int64_t utcMs) {
    const std::int64_t seconds = FloorDiv(utcMs, 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return utcMs;
    }
    // timegm reads the broken-down local time as if it were UTC: the local wall clock's count.
    const std::int64_t wallSeconds = static_cast<std::int64_t>(timegm(&local));
    return wallSeconds * 1000 + (utcMs - seconds * 1000);
}

std::int64_t SystemTimeZone::ToUtcMs(std::int64_t localMs) {
    const std::int64_t seconds = FloorDiv(localMs, 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm wall{};
    if (gmtime_r(&t, &wall) == nullptr) {
        return localMs;
    }
    // A negative value makes mktime work out itself whether summer time applies.
    wall.tm_isdst = -1;
    const std::time_t utc = mktime(&wall);
    if (utc == static_cast<std::time_t>(-1)) {
        return localMs;
    }
    return static_cast<std::int64_t>(utc) * 1000 + (localMs - seconds * 1000);
}

std::int64_t WallClockTimeZone::ToLocalMs(std::int64_t utcMs) {
    return utcMs + static_cast<std::int64_t>(m_clock.LocalOffsetMinutes()) * 60000;
}

std::int64_t WallClockTimeZone::ToUtcMs(std::int64_t localMs) {
    return localMs - static_cast<std::int64_t>(m_clock.LocalOffsetMinutes()) * 60000;
}

} // namespace engine
