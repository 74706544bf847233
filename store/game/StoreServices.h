#pragma once

#include "runtime/core/Hooks.h"

#include <string_view>

namespace game {

/// What the game store asks of the layers above it: the retention features whose buttons the home
/// icon bar shows. Unfilled, a query answers no. Main thread only.
struct StoreServices final : hooks::SeamSet {
    static StoreServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    // The retention features (WeekSignManager, TurnTableManager, DailyChallengeManager).
    /// The player has signed in today (the bit of today's weekday in "daysOfWeek").
    Seam<bool()> SignedToday{*this, "SignedToday"};
    /// The lucky wheel is unlocked, and spins remain today.
    Seam<bool()> UnlockedTurnTable{*this, "UnlockedTurnTable"};
    Seam<bool()> HaveTurnTableCount{*this, "HaveTurnTableCount"};
    /// Today's daily challenge is complete.
    Seam<bool()> IsCompleteToday{*this, "IsCompleteToday"};
    /// Sends "daily_challenge_home_touch".
    Seam<void()> SendDailyChallenge_home_touch{*this, "SendDailyChallenge_home_touch"};

private:
    StoreServices() : SeamSet("StoreServices") {}
};

} // namespace game
