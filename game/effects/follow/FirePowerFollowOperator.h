#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/Tweener.h"
#include "game/effects/follow/LoopStateFollowOperator.h"

#include <memory>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleTable;
class FirePowerAttackLogic;
class FirePowerDecorator;

/// The FirePower decorator's held skill: the flame swells where its bubble burst, then arcs to the
/// fire-power picker's target, which bursts with its same-colour match on a new chain. A target
/// that is gone on arrival sends the flame on to another. Made per bubble. Main thread only.
class FirePowerFollowOperator final : public LoopStateFollowOperator {
public:
    static constexpr const char* TrailName = "FX_Special_FireFW_Trails";
    static constexpr float ActiveSeconds = 0.85f; ///< real time
    static constexpr float ReleaseDelay = 0.2f;   ///< real time
    static constexpr float ShowScale = 1.5f;
    static constexpr float ShowSeconds = 0.25f;

    /// The flame's scale at flight progress p: 1.5 → 2 in the first half, → 1 in the second.
    static float ScaleAt(float p) noexcept;
    /// Marks the target and, for a simple colour, its same-colour group on screen as attacked.
    static void OnTargetSelected(const BubbleComponent& bubble, const BubbleTable& table);

    /// Makes the bubble's FirePower decorator and adds it to the bubble (needs the play's pools).
    explicit FirePowerFollowOperator(BubbleComponent& bubble);

    int GetSemaphoreCount() override { return 1; }
    void StartShownAnimation(play::Session& session, BubbleComponent& component,
                             std::function<void()> completed) override;
    void OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                           std::shared_ptr<SyncSemaphore> semaphore) override;
    void OnCanceled() override;
    void Destroy() override;

protected:
    LoopExplosionTarget ReleaseTarget() const noexcept override { return LoopExplosionTarget::FirePower; }

private:
    void OnPowerRelease(play::Session& session, LoopTransaction& transaction, std::shared_ptr<SyncSemaphore> semaphore);
    void FlyToBoom(play::Session& session, BubbleComponent& target, LoopTransaction& transaction,
                   std::shared_ptr<SyncSemaphore> semaphore);
    void Finish(const std::shared_ptr<SyncSemaphore>& semaphore);
    void ShowTrail(bool shown);
    void ReturnFlame();

    engine::Handle<engine::SceneObject> _targetObject;
    engine::Handle<engine::SceneObject> _trailObject;
    std::shared_ptr<FirePowerDecorator> _decorator;
    FirePowerAttackLogic* _logic;
    int _targetId = -1;
    engine::Tweener _animation;
};

/// The MESH attachment's held skill: the net arcs to a random plain or fire-power bubble, which
/// bursts with every bubble around it. Made per bubble. Main thread only.
class MeshFollowOperator final : public LoopStateFollowOperator {
public:
    /// The mesh's pick: a random bubble on screen of a simple colour or with the FirePower decorator.
    static BubbleComponent* GetTarget(const BubbleTable& table);

    int GetSemaphoreCount() override { return 1; }
    void StartShownAnimation(play::Session& session, BubbleComponent& component,
                             std::function<void()> completed) override;
    void OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                           std::shared_ptr<SyncSemaphore> semaphore) override;
    void OnCanceled() override;

private:
    void FlyToBoom(play::Session& session, BubbleComponent& target, LoopTransaction& transaction,
                   std::shared_ptr<SyncSemaphore> semaphore);
    /// The net's strike on the cell (its bubble, when still there, and the six cells around it).
    void Strike(int cell, LoopTransaction& transaction, const std::shared_ptr<SyncSemaphore>& semaphore);
    void ReturnNet();

    engine::Handle<engine::SceneObject> _targetObject;
    int _targetId = -1;
    engine::Tweener _animation;
};

} // namespace game
