#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweener.h"
#include "game/foundation/settings/AssetRef.h"
#include "game/play/shooter/modes/ISkillController.h"

#include <functional>
#include <map>
#include <vector>

namespace game {

/// The flurry zone: a background and a glowing ball at the shooter, a light over every simple-colour
/// bubble while aiming, and on firing a comet that visits the clusters one by one, bursting each
/// outright, and then leaves the field. Its effects are made from the kill settings and destroyed
/// on reset. Main thread only.
class KillController final : public engine::Behaviour, public IKillController {
public:
    static constexpr const char* GuidePreference = "KillModeGuide";
    static constexpr const char* GuideWindow = "UI_SpecialGuideNew";
    static constexpr const char* GuidePicture = "flurryzone_guide";
    /// Game-time seconds of the entry's two steps.
    static constexpr float EntryFirstSeconds = 0.2f;
    static constexpr float EntrySecondSeconds = 0.3f;
    /// Game-time seconds before and after a cluster bursts.
    static constexpr float BoomSeconds = 0.1f;
    /// Real-time seconds the guide window waits before its action, as the window itself does.
    static constexpr float GuideSeconds = 2.0f;
    /// The leaving comet grows by this much scale per second.
    static constexpr float LeaveGrowth = 9.0f;

    void ResetSkillState() override;
    void EnterSceneWithCallback(std::function<void()> action) override;
    void SetResults(const std::vector<BubbleComponent*>& /*shooterSkillEffects*/) override {}
    /// `points` is not used: the comet flies from the shooter to the first cluster.
    void Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) override;
    /// `id` is not used: visits every cluster, then the comet leaves and `semaphore` is notified.
    void DoSkill(play::Session* session, int id, AsyncSemaphorePtr semaphore) override;
    void SetBubbleIds(std::vector<ShootKillBubbleCount> bubbleIds) override { this->bubbleIds = std::move(bubbleIds); }

    /// The aiming effect and the lights over the simple-colour bubbles, made once per use.
    void StartPoint();

    engine::Handle<engine::SceneObject> UIFXPrefab;
    engine::Handle<engine::SceneObject> BGFXPrefab;
    engine::Handle<engine::SceneObject> QiuFX_Loop;
    engine::Handle<engine::SceneObject> QiuFX_Line;
    engine::Handle<engine::SceneObject> QiuFX_Trail;
    engine::Handle<engine::SceneObject> CommonSend1;
    engine::Handle<engine::SceneObject> CommonSend2;
    std::map<int, engine::Handle<engine::SceneObject>> Lights;
    std::vector<engine::Handle<engine::SceneObject>> Booms;
    std::vector<ShootKillBubbleCount> bubbleIds;
    float speed = 0;
    bool isStartPoint = false;

private:
    engine::Routine EntryRoutine(std::function<void()> action);
    engine::Routine BoomRoutine(std::size_t index, engine::Handle<play::Session> session, AsyncSemaphorePtr semaphore);
    void Boom(std::size_t index, engine::Handle<play::Session> session, AsyncSemaphorePtr semaphore);
    void Leave(AsyncSemaphorePtr semaphore);
    void FlyTrail(engine::Vector3 to, float atSpeed, std::function<void()> done);
    void ShowGuide(std::function<void()> action);

    engine::RoutineHandle m_entry;
    bool m_locked = false;
};

} // namespace game
