/*
 * Shows the dragon's body at once and its crash after a delay; Trigger returns before the crash is
 * visible, and a timer callback does the rest.
 */
#include "game/effects/attachments/EarthDragon.h"

#include "engine/media/Animator.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/timers/Handler.h"

#include <string>

namespace game {

void EarthDragonComponent::Settle() {
    if (engine::SceneObject* body = _body.Get(); body != nullptr) {
        body->SetActive(true);
    }
}

engine::Animator* EarthDragonComponent::LeftWing() const { return _leftWing.Get(); }
engine::Animator* EarthDragonComponent::RightWing() const { return _rightWing.Get(); }

void EarthDargonCrash::Trigger() {
    engine::SkeletonAnimation* crash = animation.Get();
    if (crash == nullptr) {
        return;
    }
    // Hidden first, so nothing of the animation is seen during the wait.
    crash->gameObject()->SetActive(false);
    // The delay outlives scenes: the crash may be gone by then.
    Components::Handler::Delay(ShowDelay, [held = animation] {
        // The callback captured a copy of the handle, not the component, so it works even if the
        // component has gone.
        if (engine::SkeletonAnimation* current = held.Get(); current != nullptr) {
            current->gameObject()->SetActive(true);
            current->SetAnimation(0, std::string(AnimationName), false);
        }
    });
}

} // namespace game
