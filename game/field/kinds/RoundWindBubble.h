#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/Tweener.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

/// ROUND_WIND: a held skill that spins in its cell. Its burst reserves it (RoundFlag), fades its
/// own sprite, spins three times as fast and keeps its cell: the follow operator then flies it to
/// a target, turns the target's ring one step in `clockwise()`'s direction and ends it with
/// BoomRoundWind().
///
/// For the operator: the bubble stays filed in its cell in state BOOM after Boom; BoomRoundWind()
/// gives the cell back (when it still holds the wind), scores and recycles it, once.
class RoundWindBubble final : public DynamicBubbleComponent {
public:
    static constexpr const char* RoundName = "round";
    static constexpr const char* RoundEffectName = "round_effect";
    static constexpr float SpinSeconds = 1.0f;    ///< one idle turn
    static constexpr float FadeSeconds = 0.2f;    ///< the sprite's fade once hit
    static constexpr float SpeedUpSeconds = 0.3f; ///< the spin reaching HitSpinScale
    static constexpr float HitSpinScale = 3.0f;

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;
    /// Ends the spent wind: nothing once it has ended (DESTROYED) or without a level play.
    void BoomRoundWind();
    void RecycleBubble() override;

    /// 1 with the Clockwise flag, else −1.
    int clockwise() const noexcept { return _clockwise; }
    /// The idle spin's speed factor (1 idle, 3 once hit).
    float SpinScale() const noexcept { return _spinScale; }

private:
    int _clockwise = -1;
    float _spinScale = 1;
    bool _effectMirrored = false; ///< Boom mirrored round_effect; recycling undoes it once
    engine::Handle<engine::SceneObject> roundEffect;
    engine::Handle<engine::SpriteRenderer> round;
    engine::Handle<engine::SpriteRenderer> render;
    engine::Tweener roundIdleTweener;
};

} // namespace game
