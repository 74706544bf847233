#pragma once

#include "engine/scene/Camera.h"
#include "engine/tween/Tweener.h"
#include "game/foundation/common/SceneObjectRecyclers.h"
#include "game/play/boosters/SkillController.h"

#include <memory>
#include <vector>

namespace game {

class LoopTransaction;

/// The rocket booster: it flies straight up the aim line and bursts the bubbles its preview
/// selected, each on the first frame the rocket's height reaches the bubble's, committing them to
/// the running cascade itself; DoSkill does nothing.
///
/// The flight calls back exactly once: when it has gone its full length, or when it is outside the
/// camera's view on any edge with every bubble of its selection passed, and is stopped there. A
/// finished flight's tween is killed, never left.
class RocketController final : public SkillController {
public:
    static constexpr float EntryButtonSeconds = 0.3f; ///< game time, the first animation at the button
    static constexpr float EntryBulletSeconds = 0.2f; ///< game time, both animations shown
    static constexpr float EntryReadySeconds = 0.2f;  ///< game time, before the rocket is armed
    static constexpr float FlightLength = 20;         ///< world units along the aim line
    /// A pooled explosion is left every this many units of height.
    static constexpr float ExplosionStep = 2;
    /// Game-time seconds a pooled explosion stays before it goes back.
    static constexpr float PooledExplosionSeconds = 0.8f;
    static constexpr int MaxIdleExplosions = 3;

    RocketController() : SkillController(BubbleProp::Rocket, 2, false) {}

    /// Keeps a copy of the preview's selection: the bubbles met along the aim line, in cast order.
    void SetResults(const std::vector<BubbleComponent*>& shooterSkillEffects) override;
    /// The straight flight from the first point, FlightLength units towards the second, at `speed`
    /// units per second; `callback` at once without 2 points or without a running cascade loop.
    void Shoot(std::vector<engine::Vector3> points, float speed, std::function<void()> callback) override;
    /// The rocket's bubbles burst during the flight: nothing to do.
    void DoSkill(play::Session* /*session*/, int /*id*/, AsyncSemaphorePtr /*semaphore*/) override {}

    /// The selection still to burst; a burst bubble's slot is empty.
    const std::vector<engine::Handle<BubbleComponent>>& BubbleComponents() const noexcept { return _bubbleComponents; }
    bool IsFlying() const noexcept { return m_flight.IsActive(); }

    /// The early stop: a viewport point outside the view on any edge.
    static bool OutsideView(engine::Vector3 viewport) noexcept {
        return viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1;
    }

protected:
    engine::Routine EntryRoutine(std::function<void()> action) override;
    void OnObjectsMade(const PropConfig& config) override;

private:
    void Step();
    /// A bubble of the selection is still to be reached.
    bool SelectionLeft() const;
    void Stop();

    std::unique_ptr<ReferenceSceneObjectRecycler> _boomRecycler;
    std::vector<engine::Handle<BubbleComponent>> _bubbleComponents;
    LoopTransaction* m_transaction = nullptr;
    engine::Handle<engine::Camera> m_camera;
    float m_lastExplosionY = -1;
    engine::Tweener m_flight;
    std::function<void()> m_callback;
};

} // namespace game
