#pragma once

#include "game/foundation/hub/TaskRewards.h"
#include "progression/rewards/RewardData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game::progression {

/// One reward of a sign-in day.
using SignReward = Rewards::TaskRewards;

/// The weekly sign-in's days: a bit mask of the weekdays signed this week in "daysOfWeek", cleared
/// by the week check when the week number changes. A day's reward is picked by how many days are
/// already signed, not by the weekday. Local time throughout. Main thread only.
struct WeekSignManager {
    static constexpr const char* KeyDaysOfWeek = "daysOfWeek";
    static constexpr const char* KeyLastWeek = "lastWeekOfYear";
    static constexpr int AllDays = 0x7F;

    /// Monday 1 to Sunday 64.
    static constexpr std::array<int, 7> Week{1, 2, 4, 8, 16, 32, 64};
    /// By the number of days already signed (0 to 6).
    static const std::array<std::vector<SignReward>, 7>& Rewards_B();

    /// Local today, Monday 1 to Sunday 7.
    static int GetDayOfWeek();
    /// Local today's day of the year, 1 to 366.
    static int GetDayOfYear();
    /// The bit of a weekday (Monday 1 .. Sunday 7); 0 outside.
    static int DayOfWeekFlag(int dayOfWeek);
    /// The weekday bits set in "daysOfWeek"; other bits of a damaged or restored value count not.
    static int CalculateSignCount();
    static bool SignedToday();
    /// ORs today's bit in, saves the preferences at once, then tells the icon bar (OnSigned).
    static void Signed();
    /// The reward of `signIndex` (0 to 6) as a list in the table's order; out of range throws.
    static std::unique_ptr<RewardList> GetReward(int signIndex);
    /// The week check, shared with the icon bar.
    static void CheckWeek();
};

} // namespace game::progression
