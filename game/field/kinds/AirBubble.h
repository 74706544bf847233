#pragma once

#include "engine/physics/TriggerListener2D.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"

namespace game {

/// Air: set off by the flying bullet passing through it. Its objects sit on the air layer, whose
/// colliders the bullet passes through as triggers.
class AirBubble final : public DynamicBubbleComponent, public engine::ITriggerListener2D {
public:
    /// The tag of the flying bullet's object.
    static constexpr const char* BulletTag = "BulletComponent";
    static constexpr const char* NoLoopWarning = "Trigger air bubble ,but loop is null.";
    static constexpr const char* ChainCompletedWarning = "Trigger air ,but chain is completed.";

    /// Only while the round is in its Shooting stage and `other` is the bullet: the bubble bursts
    /// (hit-broken, no colour) on the cascade's default chain; a metal one does nothing.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
