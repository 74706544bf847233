#pragma once

#include "engine/scene/Object.h"
#include "game/field/board/HitAngle.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"

namespace game {

/// The kinds that burst a moment after they are hit, on a strand of the cascade of their own: the
/// bubble leaves the field at once and turns BOOM (so nothing bursts, matches or moves it again);
/// after a real-time wait it is marked burst, plays its burst end and its follow event steps the
/// new strand, which ends by itself. The strand it burst on gets nothing back from it.
class DelayedBurstBubble : public DynamicBubbleComponent {
public:
    FollowEvent Boom(FieldSession& session, Chain* chain, const BoomCase& boomCase) override;

protected:
    struct Timing {
        float wait = 0;  ///< seconds of real time before the burst end
        float after = 0; ///< seconds of real time after it, before the last haptic
        bool hapticAtOnce = false;
        bool hapticAtEnd = false;
    };
    virtual Timing BurstTiming() const noexcept = 0;

private:
    void StartExplosionEffect(Chain& chain, bool silent, int turnInRound);
};

/// BOOM: bursts its six neighbours 0.015 s after it is hit.
class BombComponent final : public DelayedBurstBubble {
protected:
    Timing BurstTiming() const noexcept override { return {0.015f, 0, true, false}; }
};

/// HLASER: bursts its row 0.2 s after it is hit. Its burst end scores and shows its own effect,
/// with its sound even when silent.
class HLaserBubble final : public DelayedBurstBubble {
public:
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;

protected:
    Timing BurstTiming() const noexcept override { return {0.2f, 0.1f, true, false}; }
};

/// DirectionArrow: fires a beam its way 0.2 s after it is hit; the arrow keeps the direction the
/// level gave it (bits 7-8 of the cell's flags).
class DirectionArrowComponent : public DelayedBurstBubble {
public:
    /// The name of the child that draws the arrow.
    static constexpr const char* ArrowName = "arrow";

    /// The z rotation that draws an arrow pointing that way: TopLeft 30, Left 90, Right −90,
    /// TopRight −30, any other 0.
    static float RotationAngle(HitAngle angle) noexcept;
    /// The start direction of an arrow kind from its cell flags.
    static HitAngle DefaultAngle(BubbleFlags flags) noexcept;

    HitAngle Angle = HitAngle::Left; ///< the direction the arrow points

    void Awake() override;
    void OnInitialized(IBubblePools* pool) override;
    void Explosion(bool falling, bool silent, int score, int turnInRound) override;

protected:
    Timing BurstTiming() const noexcept override { return {0.2f, 0.1f, false, true}; }
    /// Draws the arrow at `degrees`.
    void PointArrow(float degrees);

    engine::Handle<engine::SceneObject> arrowTarget;
};

} // namespace game
