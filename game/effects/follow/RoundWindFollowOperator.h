#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Tweener.h"
#include "game/effects/follow/LoopStateFollowOperator.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

class BubbleComponent;
class RoundWindBubble;

/// ROUND_WIND: at its release the wind flies to a random bubble, bursts it and turns the ring
/// around it one step in the wind's direction, then ends itself. One per bubble, made with it.
class RoundWindFollowOperator final : public LoopStateFollowOperator {
public:
    static constexpr const char* RoundName = "round";
    static constexpr const char* EffectName = "effect";
    static constexpr float FlightSeconds = 1.0f;
    static constexpr float BendOffset = 0.33f; ///< the flight's middle point, sideways from the start
    static constexpr float SwirlScale = 1.5f;
    static constexpr float SpinSeconds = 0.1f;
    static constexpr float SpinDegrees = 60.0f;

    explicit RoundWindFollowOperator(BubbleComponent& bubble);

    int GetSemaphoreCount() override { return 1; }
    void StartShownAnimation(play::Session& session, BubbleComponent& component,
                             std::function<void()> completed) override;
    void OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                           std::shared_ptr<SyncSemaphore> semaphore) override;
    /// Kills the tweens; bubbles the spin moved are snapped onto their new cells, and a wind that
    /// has left its cell (the level reset no longer finds it) goes back to its pool.
    void OnCanceled() override;

    /// The middle point of the flight from `start` to `target`: it bends towards the middle of the
    /// field.
    static engine::Vector3 MiddlePoint(engine::Vector3 start, engine::Vector3 target) noexcept;
    /// Clears RoundFlag on every bubble of the ring of cell `id` of the current table.
    static void ResetRoundFlag(int id);

private:
    void Arrive(play::Session& session, LoopTransaction& transaction, engine::Handle<BubbleComponent> target,
                std::shared_ptr<SyncSemaphore> semaphore);
    void WaitHurricane(int rotateId, std::shared_ptr<SyncSemaphore> semaphore);
    void SnapMoved();

    engine::Handle<RoundWindBubble> _bubble;
    engine::Handle<engine::SceneObject> _roundEffect;
    engine::Handle<engine::SpriteRenderer> round;
    engine::Handle<engine::AudioSource> _audioSource;
    engine::Tweener _moveTweener;
    engine::Tweener _scaleTweener;
    engine::Tweener _roundWindTweener;
    std::vector<engine::Handle<BubbleComponent>> _moved; ///< turned by the running spin
};

} // namespace game
