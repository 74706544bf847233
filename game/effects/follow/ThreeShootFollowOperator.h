#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "game/effects/follow/LoopStateFollowOperator.h"

#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleComponent;
class ObjectPoolManager;
class ThreeShootBubble;

/// THREE_SHOOTS: the held bubble waits enlarged above the field; at its release it bursts for good
/// and fires three beams at up to three random plain bubbles, each of which then bursts with its
/// colour group on a chain of its own. One per bubble.
class ThreeShootFollowOperator final : public LoopStateFollowOperator {
public:
    static constexpr float UnitLength = 5.0f;     ///< a beam's length at scale 1, in world units
    static constexpr float ShowSeconds = 0.25f;   ///< real time from the burst to the ready show
    static constexpr float HitSeconds = 0.15f;    ///< scaled time from the beams to the hits
    static constexpr float StrikeSeconds = 0.03f; ///< scaled time from the hits to the bursts
    static constexpr float KilledSeconds = 1.0f;  ///< scaled time the hit effects stay
    static constexpr int TargetCount = 3;

    int GetSemaphoreCount() override { return 1; }
    void StartShownAnimation(play::Session& session, BubbleComponent& component,
                             std::function<void()> completed) override;
    void OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                           std::shared_ptr<SyncSemaphore> semaphore) override;
    void OnCanceled() override;

    /// The z rotation (degrees, counter-clockwise) that turns straight up towards `to` from `from`.
    static float BeamAngle(engine::Vector3 from, engine::Vector3 to) noexcept;
    /// The beam's scale on its long axis for a target `distance` world units away.
    static float BeamScale(float distance) noexcept { return distance / UnitLength; }

    const std::vector<engine::Handle<engine::SceneObject>>& SkillObjects() const noexcept { return _skillObjects; }
    const std::vector<engine::Handle<engine::SceneObject>>& KilledObjects() const noexcept { return _killedObjects; }

private:
    static engine::Routine StartKilled(std::shared_ptr<ThreeShootFollowOperator> self, LoopTransaction* transaction,
                                       std::vector<engine::Vector3> positions,
                                       std::vector<engine::Handle<BubbleComponent>> bubbles,
                                       std::shared_ptr<SyncSemaphore> semaphore);
    void RecycleSkillObjects(ObjectPoolManager* pool);
    void RecycleKilledObjects(ObjectPoolManager* pool);

    std::vector<engine::Handle<engine::SceneObject>> _skillObjects;
    std::vector<engine::Handle<engine::SceneObject>> _killedObjects;
    engine::Handle<ThreeShootBubble> _bubbleComponent;
    engine::Vector3 _origin{}; ///< where the held bubble was shown, should it be gone at release
};

} // namespace game
