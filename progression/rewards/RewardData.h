#pragma once

#include "game/field/board/Node.h"
#include "game/foundation/hub/LogicData.h"
#include "game/foundation/hub/TaskRewards.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::progression {

/// A reward of the daily tasks and of the challenge boxes: `category` as authored, `categoryConvert`
/// its RewardType value (filled when the schedule is indexed).
struct RewardData {
    std::string id;
    std::int32_t category = 0;
    std::int32_t categoryConvert = 0;
    std::int32_t number = 0;

    RewardData() = default;
    /// A reward made in code: only the type and the amount.
    RewardData(Rewards::RewardType type, std::int32_t count)
        : categoryConvert(static_cast<std::int32_t>(type)), number(count) {}
};

using RewardList = Algorithm::Node<Rewards::TaskRewards>;

/// Puts copies of the rewards from `from` on, in order, at the end of `chain` (which may be empty).
inline void AppendCopies(std::unique_ptr<RewardList>& chain, const RewardList* from) {
    RewardList* last = chain.get();
    while (last != nullptr && last->Next) {
        last = last->Next.get();
    }
    for (; from != nullptr; from = from->Next.get()) {
        auto node = std::make_unique<RewardList>(from->Value);
        RewardList* added = node.get();
        (last == nullptr ? chain : last->Next) = std::move(node);
        last = added;
    }
}

/// The data of "UI-GetReward" and "UI-GetRewardTask".
struct GetRewardData : LogicData {
    std::function<void(bool)> OnClose;
    std::shared_ptr<const RewardList> taskRewards; ///< the head of the list, shown in list order
    std::function<void()> OnAddCoin;
    bool isTask = false;
    bool showRewardAni = true;
    bool closeEarly = false;
    std::function<void()> OnGet;
};

/// The data of "UI-GetBoxTask".
struct GetBoxData : LogicData {
    std::function<void(bool)> OnClose;
    std::vector<RewardData> taskRewards;
    std::function<void()> OnAddCoin;
    /// -1: the daily-task box; 0 and up: a daily-challenge box's index (it picks the box pictures).
    std::int32_t boxType = -1;
};

} // namespace game::progression
