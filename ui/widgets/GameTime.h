#pragma once

#include <cstdint>

namespace game::ui::UI {

/// How a date-time's wall-clock value is to be read.
enum class DateTimeKind { Unspecified, Utc, Local };

/// A wall-clock date and time (100 ns ticks from 1970-01-01 00:00:00 of that clock) with its kind.
struct DateTime {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static constexpr std::int64_t TicksPerMillisecond = 10000;
    /// A calendar date and time; `month` 1..12, `day` 1..31.
    static DateTime Of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
                       DateTimeKind kind = DateTimeKind::Unspecified);
};

/// Time stamps and day numbers counted from 1970-01-01, from the engine's wall clock and time
/// zone. Other features store and compare these values, so their rounding (to nearest, ties to
/// even) and zone rules are fixed. Needs a running engine.
class GameTime {
public:
    /// Milliseconds from the epoch to now (UTC).
    static std::int64_t GetTimestamps();
    /// Milliseconds from the epoch to `dateTime` converted to UTC: a UTC one is used unchanged, a
    /// local or unspecified one is read as local time of the device's zone.
    static std::int64_t GetTimestamps(const DateTime& dateTime);
    /// Seconds from the epoch to now (UTC), rounded.
    static std::int64_t GetTimeSeconds();
    /// GetTimestamps(dateTime) / 86 400 000, truncated toward zero.
    static int GetDeltaDays(const DateTime& dateTime);
    /// GetDeltaDays of today's local midnight: it changes at local midnight.
    static int GetNowDeltaDays();
    /// Days from the epoch to the local wall-clock time, rounded: it changes at local noon, and
    /// stored day numbers rely on that.
    static int GetTimeDays();
};

} // namespace game::ui::UI
