#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::OfferTime {

/// The offers' times: tick counts of the local wall clock (100 ns units since 0001-01-01 00:00
/// local), stored as decimal text, from the engine's injected wall clock and time zone.

constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

/// Now, as local ticks.
std::int64_t NowTicks();
/// Local wall-clock milliseconds (from 1970-01-01 00:00 local) as ticks, and back.
std::int64_t TicksOfLocalMs(std::int64_t localMs);
std::int64_t LocalMsOfTicks(std::int64_t ticks);

/// The stored tick text of `key`; nothing when it is absent or empty. A text that is not a decimal
/// 64-bit integer counts as absent and is logged.
std::optional<std::int64_t> ReadTicks(std::string_view key);
void WriteTicks(std::string_view key, std::int64_t ticks);

/// The local weekday of a tick count, Sunday 0 to Saturday 6.
int DayOfWeek(std::int64_t ticks);
/// Saturday or Sunday, local time now.
bool IsWeekend();
/// The coming Monday 00:00 local: the day's midnight plus 1 day on Sunday, plus 8 - weekday days on
/// any other day.
std::int64_t ComingMonday(std::int64_t ticks);

/// "{hours}:{mm}:{ss}" of a remaining time: the whole hours in total (at least two digits), the
/// minutes and seconds within; "00:00:00" at 0 or less.
std::string Countdown(std::int64_t remainingTicks);
/// "hh:mm:ss" of a remaining time, the hours within the day; "00:00:00" at 0 or less.
std::string ClockCountdown(std::int64_t remainingTicks);

/// The Gregorian week of the year of a tick count's date: weeks start on Monday, week 1 is the one
/// holding 1 January.
int WeekOfYear(std::int64_t ticks);

} // namespace game::OfferTime
