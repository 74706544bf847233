#pragma once

#include "engine/media/Animation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/foundation/common/EventBus.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
class SceneObject;
} // namespace engine

namespace game::progression {

/// Lets the task panel's change clip call back into code: each PlayTaskChange runs its action once.
class TaskChangeAniEvent : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    static inline std::function<void()> action;

    void OnEvent();
    bool OnAnimationEvent(std::string_view functionName) override;
};

/// The daily tasks' face on the level map, under its "TaskBannerRoot" (whose clip
/// "TaskBannerAnimation" slides it in and out): the lock look, the current task with its seven slots,
/// or the finished day's countdown. It notices a new day and moves the record on, and carries the
/// animations the task guide plays when progress is banked.
class TaskBanner : public engine::Behaviour {
public:
    static constexpr const char* TemplateKey = "prefab_TaskBanner";
    static constexpr const char* BannerClip = "TaskBannerAnimation";
    static constexpr const char* ChangeClip = "Default";

    /// The last banner created.
    static inline engine::Handle<TaskBanner> Ins;

    std::vector<std::string> RewardIcons; ///< by RewardType value
    std::vector<std::string> TaskIcons;   ///< by EnumTaskType value - 1
    engine::Handle<engine::Text> TxtTaskCount, TxtRewardCount, TxtTaskName, TxtProgress, TxtTime;
    engine::Handle<engine::SceneObject> TaskNormal, TaskLock, TaskComplete, box, TaskBannerFly, TaskIndex, TaskGroup,
        RewardIconFly;
    engine::Handle<engine::Image> ImgRewardIcon, ImgProgress, ImgTaskIcon, slicedFilledImage;
    /// The slide clip's player: the root's, set by Attach.
    engine::Handle<engine::Animation> bannerAnimation;
    std::vector<engine::Handle<engine::SceneObject>> taskIndexs;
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

    /// Fills the seven slots for `indexTask`, and the bar joining them (shared with the task window).
    static void FillSlots(const std::vector<engine::Handle<engine::SceneObject>>& slots, engine::Image* bar,
                          int indexTask);
    /// Seven active copies of the slot template under `parent`; the template is hidden.
    static std::vector<engine::Handle<engine::SceneObject>> MakeSlots(engine::SceneObject* templ,
                                                                      engine::SceneObject* parent);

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
