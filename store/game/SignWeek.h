#pragma once

namespace game::SignWeek {

/// The weekly sign-in's stored days: the bit mask of the weekdays signed this week and the week
/// number of the last check.
constexpr const char* KeyDaysOfWeek = "daysOfWeek";
constexpr const char* KeyLastWeek = "lastWeekOfYear";

/// The week check: when local today's week of the year (Monday weeks, week 1 from 1 January; the
/// year is not compared) differs from the stored one, the signed days go and the week is stored.
void CheckWeek();

} // namespace game::SignWeek
