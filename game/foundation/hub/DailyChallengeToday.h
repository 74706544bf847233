#pragma once

#include "engine/core/ProcessState.h"

#include <string>

namespace game {

/// Today's daily challenge as the windows show it: the record the progression layer's
/// DailyChallengeManager writes when it loads the challenge.
class DailyChallengeToday {
public:
    static inline engine::ProcessState<int> Day{"game::DailyChallengeToday::Day",
                                                0}; ///< the day of the month of today's challenge
    static inline engine::ProcessState<std::string> MonthStr{
        "game::DailyChallengeToday::MonthStr"}; ///< the month's name shown with it
    /// A one-shot request for the level-start guide of the level map (the daily-challenge windows).
    static inline engine::ProcessState<bool> OpenLevelDialogGuide{"game::DailyChallengeToday::OpenLevelDialogGuide",
                                                                  false};
};

} // namespace game
