#pragma once

#include "engine/tween/Tweener.h"
#include "game/field/bubbles/ISwitchArrow.h"
#include "game/field/kinds/DelayedBurstBubble.h"

namespace game {

/// SWITCH_ARROW: an arrow that turns one step after every shot (while it hangs in a visible row)
/// in its own direction, and fires its beam when it bursts. While enabled it holds one reference
/// on the switch-arrow dispatcher.
class SwitchArrowComponent final : public DirectionArrowComponent, public ISwitchArrow {
public:
    static constexpr const char* ClockwiseName = "clockwise";
    static constexpr const char* CounterClockwiseName = "counterclockwise";
    static constexpr float TurnSeconds = 0.2f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnInitialized(IBubblePools* pool) override;
    void RecycleBubble() override;

    /// The next direction of SwitchArrowDispatcher::ArrowAngles, forwards for a clockwise arrow.
    HitAngle GetNextAngle() const noexcept;
    /// Takes the next direction; the arrow turns there in 0.2 s, always in its own direction
    /// (Right to Left and back pass through straight down).
    void SwitchAngle() override;
    /// The arrow's drawn rotation now.
    float ArrowRotation() const noexcept;

private:
    engine::Handle<engine::SceneObject> clockWiseTarget;
    engine::Handle<engine::SceneObject> counterClockWiseTarget;
    engine::Tweener _rotation;
    bool _holdsDispatcher = false;
};

} // namespace game
