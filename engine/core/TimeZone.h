#pragma once

#include <cstdint>

namespace engine {

class WallClock;

/// The device's time zone: how UTC instants and local wall-clock times map onto each other, with
/// its summer-time rules. Injected beside the wall clock so zone-dependent rules can be tested.
class TimeZone {
public:
    virtual ~TimeZone() = default;
    /// Local wall-clock milliseconds (from 1970-01-01 00:00 local) of a UTC instant.
    virtual std::int64_t ToLocalMs(std::int64_t utcMs) = 0;
    /// The UTC instant of a local wall-clock time; a time skipped or repeated by a clock change
    /// resolves as the platform's local-time conversion does.
    virtual std::int64_t ToUtcMs(std::int64_t localMs) = 0;
};

/// The system's zone (POSIX localtime_r and mktime under TZ).
class SystemTimeZone final : public TimeZone {
public:
    std::int64_t ToLocalMs(std::int64_t utcMs) override;
    std::int64_t ToUtcMs(std::int64_t localMs) override;
};

/// A zone with one fixed offset and no summer time.
class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(int offsetMinutes) noexcept : m_offsetMinutes(offsetMinutes) {}
    std::int64_t ToLocalMs(std::int64_t utcMs) override { return utcMs + m_offsetMinutes * 60000LL; }
    std::int64_t ToUtcMs(std::int64_t localMs) override { return localMs - m_offsetMinutes * 60000LL; }

private:
    int m_offsetMinutes;
};

/// The zone of a wall clock's local offset (a manual clock's fixed one), read at each use.
class WallClockTimeZone final : public TimeZone {
public:
    explicit WallClockTimeZone(WallClock& clock) noexcept : m_clock(clock) {}
    std::int64_t ToLocalMs(std::int64_t utcMs) override;
    std::int64_t ToUtcMs(std::int64_t localMs) override;

private:
    WallClock& m_clock;
};

} // namespace engine
