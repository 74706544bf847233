#pragma once

#include <string>
#include <string_view>

namespace game {

/// The play-behaviour score: shots that pop after a bullet swap, bank shots and shots that drop
/// bubbles earn points. Each scored shot is reported as events; a won level at the player's
/// frontier adds its score to the stored total "UserActionScore" and publishes the total as the
/// user property "u_behav_s". The shooter, the match calculation and the falling fill the public
/// fields during a shot (through the play's seams). Main thread only.
class UserActionManager {
public:
    static constexpr std::string_view ScoreKey = "UserActionScore";
    static constexpr std::string_view BehaviorDonePrefix = "behavior_done_";

    static inline int orphans = 0;       ///< orphan count of the last matching shot's connection check
    static inline int connections = 0;   ///< connection count of the same check
    static inline bool isSwitch = false; ///< swapped since the current bullet was set (each swap toggles)
    static inline int reflexCount = 0;   ///< wall bounces of the aim track
    static inline int fallCount = 0;     ///< bubbles that started falling since the bubble shot
    static inline float score = 0;       ///< behaviour score of the current level
    static inline int tempMaxBubbleCount = 0;
    static inline int lastMaxBubbleCount = 0;
    static inline int maxBubbleCount = 0;
    static inline int bulletIndex = 0; ///< bubble shots counted in this level

    /// Scores and reports a completed bubble shot (not a booster); nothing on a boss level.
    static void SetEachRound();
    /// After a win: adds the level's score to the stored total when the level (0-based) is above 2
    /// and not below the player's highest level; nothing on a boss level.
    static void SetEachLevel();
    /// At level load.
    static void ResetData();
    static void SetMaxBubbleCount(int count);
    static bool IsEvent10() { return false; }
    static bool IsUserActionLevel() { return false; }
    /// Sends "behavior_done" once per id (remembered in "behavior_done_" + id).
    static void SubmitEvent(int id);

    /// Every field back to its start (tests, a second boot).
    static void ResetAll();

private:
    static bool IsBossLevel();
};

} // namespace game
