#pragma once

#include "engine/core/ProcessState.h"
#include "engine/media/Animation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"
#include "progression/tasks/TaskCard.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class SceneObject;
} // namespace engine

namespace game::progression {

/// Lets the task panel's change clip call back into code: each PlayTaskChange of the banner that
/// owns the panel arms it, and the clip's event runs the action once.
class TaskChangeAniEvent : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    std::function<void()> action;

    void OnEvent();
    bool OnAnimationEvent(std::string_view functionName) override;
};

/// The daily tasks' face on the level map, under its "TaskBannerRoot" (whose clip
/// "TaskBannerAnimation" slides it in and out): the lock look, the current task with its seven slots,
/// or the finished day's countdown. It notices a new day and moves the record on, and carries the
/// animations the task guide plays when progress is banked.
class TaskBanner : public engine::Behaviour, public TaskCard {
public:
    static constexpr const char* TemplateKey = "prefab_TaskBanner";
    static constexpr const char* BannerClip = "TaskBannerAnimation";
    static constexpr const char* ChangeClip = "Default";

    /// The last banner created.
    static inline engine::ProcessState<engine::Handle<TaskBanner>> Ins{"progression::TaskBanner::Ins"};

    engine::Handle<engine::SceneObject> TaskNormal, TaskLock, TaskComplete, box, TaskBannerFly, RewardIconFly;
    /// The slide clip's player: the root's, set by Attach.
    engine::Handle<engine::Animation> bannerAnimation;
    float time = 1;
    engine::Handle<engine::SceneObject> RewardIconFlyTemp, BoxIconFlyTemp;

    /// Builds the banner under the map's task-banner root (once; later calls refresh it): what the
    /// map does before it fires the level-list guides, so they see today's record.
    static TaskBanner* Attach(engine::SceneObject* root);

    /// Rebuilds the banner from the record; -1 means today.
    void InitTask(std::int32_t currentDay);
    void OpenTaskDialog();
    void UnLock();
    void LoadProgress(float start, float end, float total, std::function<void()> done);
    void FlyRewardIcon(std::function<void()> done);
    void DestroyRewardIconFly();
    void FlyBoxIcon(std::function<void()> done);
    void DestroyBoxIconFly();
    void PlayTaskChange(std::function<void()> action);
    void ChangedFinishState(std::function<void()> action);
    void TaskBannerAniEnd();

    static void RegisterLayoutKinds();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayBanner(float speed, bool fromEnd);
    float ClipLength();
    bool m_built = false;
    EventConnection m_taskInit;
};

} // namespace game::progression
