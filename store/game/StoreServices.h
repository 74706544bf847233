#pragma once

#include "game/foundation/Hooks.h"

#include <string_view>

namespace game {

/// What the game store asks of the layers above it: the tutorials' one-time flag store, which keeps
/// the bought marks of the one-time goods, "IsPurchased" and the offers' and piggy bank's marks, and
/// the retention features whose buttons the home icon bar shows. Unfilled, a flag is kept as the
/// stored integer of the same name, the legacy form that the start-up's preference migration moves
/// into the flag store once there is one; a retention query answers no. Main thread only.
struct StoreServices final : hooks::SeamSet {
    static StoreServices& Get();

    template <typename F>
    using Seam = hooks::Seam<F>;

    Seam<bool(std::string_view key)> GetFlag{*this, "GetFlag"};
    /// Switches the flag on or off.
    Seam<void(std::string_view key, bool on)> ToggleFlag{*this, "ToggleFlag"};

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

/// The flag through the flag store, or its stored integer while there is none.
bool GetStoreFlag(std::string_view key);
void SetStoreFlag(std::string_view key, bool on = true);

} // namespace game
