#pragma once

#include "engine/core/Time.h"

#include <chrono>
#include <cstdint>

namespace engine::Calendar {

inline bool IsLeapYear(int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

/// Days of a month (1..12); 0 for any other month number.
inline int DaysInMonth(int year, int month) noexcept {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

/// Sunday 0 to Saturday 6.
inline int Weekday(const LocalDate& date) noexcept {
    using namespace std::chrono;
    const sys_days days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                        day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(weekday{days}.c_encoding());
}

/// The month before (December of the year before January); the day is kept, clamped to that month.
inline LocalDate PreviousMonth(const LocalDate& date) noexcept {
    LocalDate before =
        date.month == 1 ? LocalDate{date.year - 1, 12, date.day} : LocalDate{date.year, date.month - 1, date.day};
    const int last = DaysInMonth(before.year, before.month);
    if (before.day > last) {
        before.day = last;
    }
    return before;
}

/// The local date of local wall-clock milliseconds (from 1970-01-01 00:00 local).
inline LocalDate DateOfLocalMs(std::int64_t localMs) noexcept { return WallClock::DateOfUtcMs(localMs, 0); }

} // namespace engine::Calendar
