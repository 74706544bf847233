#pragma once

#include "engine/core/ProcessState.h"

#include <string>

namespace game {

/// Today's daily challenge as the windows show it; the progression layer sets it when it loads
/// the challenge.
class DailyChallengeManager {
public:
    static inline engine::ProcessState<int> Day{"game::DailyChallengeManager::Day",
                                                0}; ///< the day of the month of today's challenge
    static inline engine::ProcessState<std::string> MonthStr{
        "game::DailyChallengeManager::MonthStr"}; ///< the month's name shown with it
    /// A one-shot request for the level-start guide of the level map (the daily-challenge windows).
    static inline engine::ProcessState<bool> OpenLevelDialogGuide{"game::DailyChallengeManager::OpenLevelDialogGuide",
                                                                  false};
};

} // namespace game
