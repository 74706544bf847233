#pragma once

namespace game::progression {

/// The lucky wheel's rules: unlocked from top level 20, two spins a UTC day counted in
/// "TurnTableDay" and "TurnTableCount". Main thread only.
struct TurnTableManager {
    static constexpr const char* KeyTurnTableDay = "TurnTableDay";
    static constexpr const char* KeyTurnTableCount = "TurnTableCount";
    /// The index of the level whose first win unlocks the wheel.
    static constexpr int PASS_LEVEL = 19;
    static constexpr int UnlockTopestLevel = 20;
    static constexpr int SpinsPerDay = 2;

    /// The player's top level is at least 20.
    static bool UnlockedTurnTable();
    /// Today's spins: "TurnTableCount" when "TurnTableDay" is today, else 0.
    static int GetTurnTableCount();
    /// Spins remain today.
    static bool HaveTurnTableCount();
    /// Counts one spin for today; never above two a day (a third leaves the store untouched). A
    /// clock set back to an earlier day counts there afresh. The caller saves the preferences once
    /// the spin's prize is granted too, so that a process killed between them keeps both or neither.
    static void CountTurnTable();
    /// Whole days from 1970-01-01 to now, in UTC.
    static int Today();
};

} // namespace game::progression
