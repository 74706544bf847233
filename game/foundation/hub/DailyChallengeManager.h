#pragma once

#include <string>

namespace game {

/// Today's daily challenge as the windows show it; the progression layer sets it when it loads
/// the challenge.
class DailyChallengeManager {
public:
    static inline int Day = 0;          ///< the day of the month of today's challenge
    static inline std::string MonthStr; ///< the month's name shown with it
    /// A one-shot request for the level-start guide of the level map (the daily-challenge windows).
    static inline bool OpenLevelDialogGuide = false;
};

} // namespace game
