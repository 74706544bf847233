#pragma once

#include "game/foundation/hub/TaskRewards.h"
#include "progression/rewards/RewardData.h"
#include "progression/season/SeasonData.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace game::progression {

/// An operation a kind of task or reward does not support.
class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& message = "Specified method is not supported.")
        : std::logic_error(message) {}
};

/// One step of progress toward one task, from one banking.
struct TaskResult {
    std::int32_t index = 0; ///< the task's index
    std::int32_t start = 0; ///< bubbles counted toward the task before
    std::int32_t end = 0;   ///< after
    std::int32_t total = 0; ///< the task's amount
    bool operator==(const TaskResult&) const = default;
};

/// A season task.
class ISeasonTask {
public:
    virtual ~ISeasonTask() = default;
    virtual bool IsTaskCompleted(const SeasonData& record) = 0;
    virtual float CalculateProgress(const SeasonData& record) = 0;
    /// Takes the task's amount out of the record's pool when it covers it.
    virtual bool ActiveTask(SeasonData& record) = 0;
    /// Pays the rewards in chain order (coins also post ID_GOLD_CHANGED), then the status is Got.
    virtual void RewardTask() = 0;
    virtual std::string ToString(const SeasonData& record) = 0;
    virtual int GetIndex() = 0;
    virtual int GetTaskAmount() = 0;
    virtual TaskStatus GetStatus() = 0;
    virtual void SetStatus(TaskStatus status) = 0;
    /// The head of the reward chain; nullptr for none.
    virtual const RewardList* GetRewards() = 0;
};

class BasicTask : public ISeasonTask {
public:
    explicit BasicTask(int index) : taskIndex(index) {}

    int taskIndex = 0;
    TaskStatus _status = TaskStatus::NotCompleted;
    std::unique_ptr<RewardList> Rewards;

    int GetIndex() override { return taskIndex; }
    TaskStatus GetStatus() override { return _status; }
    void SetStatus(TaskStatus status) override { _status = status; }
    const RewardList* GetRewards() override { return Rewards.get(); }
    std::string ToString(const SeasonData& record) override;
    /// Not supported unless a kind of task defines it.
    int GetTaskAmount() override { throw NotSupportedError(); }

    /// Links the reward in: the first heads the chain, each later one goes right behind the head.
    BasicTask& AppendReward(Rewards::TaskRewards reward);
};

/// A task that asks for a number of bubbles.
class BubbleEmitTask final : public BasicTask {
public:
    BubbleEmitTask(int index, int bubbles) : BasicTask(index), TaskBubbles(bubbles) {}

    int TaskBubbles = 0;

    bool IsTaskCompleted(const SeasonData& record) override;
    /// 1 once completed; a task of no bubbles counts full (it needs nothing).
    float CalculateProgress(const SeasonData& record) override;
    bool ActiveTask(SeasonData& record) override;
    void RewardTask() override;
    /// "{done}/{amount}".
    std::string ToString(const SeasonData& record) override;
    int GetTaskAmount() override { return TaskBubbles; }
};

/// Adds the reward to the player's profile; coins post ID_GOLD_CHANGED when `goldEvent`. A type
/// outside the five throws NotSupportedError with `message`, or with "Not found reward for type "
/// and the type when `message` is null.
void PayReward(const Rewards::TaskRewards& reward, bool goldEvent, const char* message = nullptr);

} // namespace game::progression
