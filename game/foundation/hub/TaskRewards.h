#pragma once

#include <cstdint>

namespace game::Rewards {

enum class RewardType : std::int32_t { GOLD = 0, NECTAR = 1, BOMB = 2, H_LASER = 3, ROCKET = 4 };

/// A reward of the season track, the weekly sign-in and the task guide.
struct TaskRewards {
    RewardType type = RewardType::GOLD;
    std::int32_t count = 0;

    TaskRewards() = default;
    TaskRewards(RewardType type_, std::int32_t count_) : type(type_), count(count_) {}
    bool operator==(const TaskRewards&) const = default;
};

} // namespace game::Rewards
