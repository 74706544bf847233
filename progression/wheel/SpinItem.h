#pragma once

#include "game/foundation/hub/TaskRewards.h"

#include <cstdint>

namespace game::progression {

/// One slot of a wheel table: the slot, its weight in its table and what it pays.
struct SpinItem {
    std::int32_t index = 0; ///< the wheel slot, 0 to 7
    std::int32_t rate = 0;
    Rewards::RewardType rewardType = Rewards::RewardType::GOLD;
    std::int32_t rewardCount = 0;
};

} // namespace game::progression
