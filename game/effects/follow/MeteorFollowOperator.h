#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Sequence.h"
#include "game/effects/follow/LoopStateFollowOperator.h"

#include <memory>

namespace engine {
class SceneObject;
}

namespace game {

class BurningMeteorAttachment;
class MeteorAttackLogic;

/// BURNING_METEOR: at the held-skill release the meteor shoots off the side of the screen, a copy
/// of it falls from above onto the meteor picker's target, and the strike bursts the target and
/// every bubble within two cells. Made per bubble with the bubble. Main thread only.
class MeteorFollowOperator final : public LoopStateFollowOperator {
public:
    static constexpr float ExitSeconds = 0.05f;
    static constexpr float FallSeconds = 1.0f;
    static constexpr float StrikeEffectSeconds = 1.0f; ///< real time

    /// Where the meteor leaves the play area from `start`: the exit point and the two control
    /// points of its curve, for a play area of `width` × `height` centred on the origin.
    struct ExitPath {
        engine::Vector3 End;
        engine::Vector3 Control1;
        engine::Vector3 Control2;
    };
    static ExitPath GetExitPath(engine::Vector3 start, float width, float height);

    explicit MeteorFollowOperator(BubbleComponent& bubble);

    int GetSemaphoreCount() override { return 1; }
    void StartShownAnimation(play::Session& session, BubbleComponent& component,
                             std::function<void()> completed) override;
    void OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                           std::shared_ptr<SyncSemaphore> semaphore) override;
    void OnMeteorHit(LoopTransaction& transaction, const std::shared_ptr<SyncSemaphore>& semaphore);
    void OnCanceled() override;
    /// A skill dropped without running still returns its meteor.
    void Destroy() override;

protected:
    LoopExplosionTarget ReleaseTarget() const noexcept override { return LoopExplosionTarget::Meteor; }

private:
    /// The meteor back to its pool, once for this operator (the handle may serve another bubble later).
    void ReturnMeteor(bool playAudio);
    engine::SceneObject* MeteorObject() const;

    engine::Handle<BubbleComponent> _targetBubble;
    engine::Vector3 _startPos;
    MeteorAttackLogic* _logic;
    std::shared_ptr<BurningMeteorAttachment> _attachment;
    engine::Sequence _sequence;
    engine::Handle<engine::SceneObject> _copy;
    bool _meteorReturned = false;
};

} // namespace game
