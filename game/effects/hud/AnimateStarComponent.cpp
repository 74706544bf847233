/*
 * Flies a star along a curve to its mark, shows a burst there and later releases the star.
 * PlayStar shows the picture and fixes the curve at once; a delay, a tween and a second delay then
 * carry the sequence on. These later steps start from a handle, so a star removed before its
 * arrival ends the sequence quietly and its action does not run.
 */
#include "game/effects/hud/AnimateStarComponent.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/hub/SceneObjectRelease.h"
#include "game/foundation/timers/Handler.h"

#include <utility>

namespace game {

void AnimateStarComponent::Awake() {
    if (mainTran.Get() == nullptr) {
        engine::SceneObject* main = gameObject()->FindChild("Main");
        mainTran = main != nullptr ? main : gameObject();
    }
    // When there is no such child the handle stays empty and the star arrives without a burst.
    if (_ParticleSystem.Get() == nullptr) {
        _ParticleSystem = gameObject()->FindChild("Burst");
    }
}

std::vector<engine::Vector3> AnimateStarComponent::PathPoints(engine::Vector3 start, engine::Vector3 position) {
    return {position, {start.x - 1.75f, start.y - 1.55f, 1}, {start.x - 2.0f, start.x + 1.5f, 1}};
}

void AnimateStarComponent::RecycleSceneObject(const engine::Handle<AnimateStarComponent>& star) {
    if (AnimateStarComponent* component = star.Get(); component != nullptr && component->gameObject() != nullptr) {
        SceneObjectRelease::RemoveSceneObject(component->gameObject());
    }
}

void AnimateStarComponent::PlayStar(engine::Vector3 position, std::function<void()> action) {
    gameObject()->SetActive(true);
    engine::SceneObject* main = mainTran.Get();
    if (main == nullptr) {
        main = gameObject();
    }
    main->SetActive(true);
    if (engine::SceneObject* burst = _ParticleSystem.Get(); burst != nullptr) {
        burst->SetActive(false);
    }
    // The curve starts from where the picture is before the pause; a move during the wait does not
    // change it.
    const std::vector<engine::Vector3> points = PathPoints(main->position(), position);
    // Late timers hold handles: a star released meanwhile is skipped, not touched.
    engine::Handle<AnimateStarComponent> self(this);
    // Counted from here, the action runs after about 1.05 + 0.4 = 1.45 s and the release follows
    // 0.8 s later, at about 2.25 s.
    Components::Handler::Delay(StartDelaySeconds, [self, points, position, action = std::move(action)]() mutable {
        AnimateStarComponent* star = self.Get();
        engine::SceneObject* flying = star != nullptr ? star->mainTran.Get() : nullptr;
        // A star stopped before its flight (deactivated by the top bar) stays where it is.
        if (flying == nullptr || !star->gameObject()->activeInHierarchy()) {
            // Neither the action nor the release is scheduled on this path.
            return;
        }
        auto arrive = [self, position, action]() {
            AnimateStarComponent* arrived = self.Get();
            if (arrived == nullptr) {
                return;
            }
            if (engine::SceneObject* burst = arrived->_ParticleSystem.Get(); burst != nullptr) {
                burst->SetPosition(position);
                burst->SetActive(true);
            }
            // If the picture is the star's own object, hiding it would hide the burst below it
            // too, so it stays active until the release.
            if (engine::SceneObject* main = arrived->mainTran.Get(); main != nullptr && main != arrived->gameObject()) {
                main->SetActive(false);
            }
            // Scheduled before the action runs, so the release does not depend on what the action
            // does. The handle makes it harmless if the star has gone by then.
            Components::Handler::Delay(RecycleSeconds, [self] { RecycleSceneObject(self); });
            if (action) {
                action();
            }
        };
        Animators::DoCubicBezier(flying, points, FlySeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(star)
            .OnComplete(std::move(arrive));
    });
}

} // namespace game
