/*
 * Runs the flight of a bought booster as a coroutine: show the sprite, hide the count badge of the
 * target button, tween along a curve into the button, then finish. Fly sets up the tween sequence
 * and starts Arrive beside it, which plays the arrival particles on its own timer. Finish closes
 * the flight by restoring the badge, running the callback and giving the component back to its
 * pool. The button and its position are asked for over the event bus, so the component holds no
 * reference to the hub.
 */
#include "game/effects/pools/BuyPropFlyComponent.h"

#include "engine/media/Animator.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/hub/ISkillButton.h"
#include "game/foundation/timers/Handler.h"

#include <utility>

namespace game {

namespace {

ISkillButton* Button(LevelProps mode) {
    return EventBus::Instance().PostCall<ISkillButton*, LevelProps>(Events::GetPropButton, mode);
}

} // namespace

BuyPropFlyComponent::Flight BuyPropFlyComponent::FlightOf(LevelProps mode) noexcept {
    // The paths come in mirrored pairs: laser and nectar share their y values with x negated, and
    // so do rocket and bomb. Each sprite index must match the order of _Sprites.
    switch (mode) {
    case LevelProps::Laser: return {2, {4, 1}, {2, -4}};
    case LevelProps::Rocket: return {3, {4, 2}, {3.5f, -2.5f}};
    case LevelProps::Bomb: return {0, {-4, 2}, {-3.5f, -2.5f}};
    case LevelProps::Nectar: return {1, {-4, 1}, {-2, -4}};
    default: return {};
    }
}

void BuyPropFlyComponent::PlayBuyPropFlayAnimation(int mode, std::function<void()> callback) {
    StartCoroutine(Fly(static_cast<LevelProps>(mode), std::move(callback)));
}

engine::Routine BuyPropFlyComponent::Fly(LevelProps mode, std::function<void()> callback) {
    engine::SceneObject* object = gameObject();
    const auto& children = object->children();
    engine::Animator* animator = !children.empty() ? children.front()->GetComponent<engine::Animator>() : nullptr;
    engine::SceneObject* flying = _SkillSprite.Get();
    const Flight flight = FlightOf(mode);
    // A flight with sprite -1 keeps whatever sprite the renderer has; the test also keeps -1 from
    // being cast to a huge array index.
    if (auto* renderer = flying != nullptr ? flying->GetComponent<engine::SpriteRenderer>() : nullptr;
        renderer != nullptr && flight.sprite >= 0) {
        renderer->sprite = _Sprites[static_cast<std::size_t>(flight.sprite)];
    }
    object->SetActive(true);
    co_yield engine::WaitForSecondsRealtime{ShowSeconds};
    // Disabled before the tweens start, so the animator cannot contend with them for a property
    // both drive.
    if (animator != nullptr) {
        animator->SetEnabled(false);
    }
    const engine::Vector3 end =
        EventBus::Instance().PostCall<engine::Vector3, LevelProps>(Events::GetPropPosition, mode);
    if (ISkillButton* button = Button(mode); button != nullptr) {
        button->SetSkillCountVisible(false);
    }
    // Runs in parallel with the sequence below. The curve ends 0.6 + 0.2 + 0.6 = 1.4 s after this
    // point and the particles start at 1.3 s, just before the sprite lands.
    StartCoroutine(Arrive(end));
    if (flying == nullptr) {
        Finish(mode, std::move(callback));
        co_return;
    }
    engine::Handle<BuyPropFlyComponent> self(this);
    // The end point comes first, then the two control points.
    const std::vector<engine::Vector3> curve{
        end, {flight.control1.x, flight.control1.y, 1}, {flight.control2.x, flight.control2.y, 1}};
    engine::Tweens::CreateSequence()
        .Append(engine::Tweens::ScaleTo(flying, engine::Vector3{0.4f, 0.4f, 1}, GrowSeconds))
        .AppendInterval(PauseSeconds)
        .Append(Animators::DoCubicBezier(flying, curve, FlySeconds).SetEase(engine::Ease::InCubic))
        .Join(engine::Tweens::ScaleTo(flying, engine::Vector3{0.2f, 0.2f, 1}, ShrinkSeconds))
        .SetTarget(flying)
        .OnComplete([self, mode, callback = std::move(callback)]() mutable {
            // The component may be gone when the delay ends, hence the handle. In that case only
            // the badge is shown again, so that the button does not stay without its count.
            Components::Handler::Delay(SettleSeconds, [self, mode, callback = std::move(callback)]() mutable {
                if (BuyPropFlyComponent* fly = self.Get(); fly != nullptr) {
                    fly->Finish(mode, std::move(callback));
                } else if (ISkillButton* button = Button(mode); button != nullptr) {
                    button->SetSkillCountVisible(true);
                }
            });
        });
}

engine::Routine BuyPropFlyComponent::Arrive(engine::Vector3 end) {
    co_yield engine::WaitForSeconds{ArrivalSeconds};
    if (engine::SceneObject* arrival = gameObject()->FindChild(ArrivalName); arrival != nullptr) {
        arrival->SetPosition(end);
        if (auto* particles = arrival->GetComponent<engine::ParticleSystem>(); particles != nullptr) {
            particles->Play();
        }
    }
}

void BuyPropFlyComponent::Finish(LevelProps mode, std::function<void()> callback) {
    gameObject()->SetActive(false);
    if (ISkillButton* button = Button(mode); button != nullptr) {
        button->SetSkillCountVisible(true);
    }
    // The callback runs before the pool manager is looked up, so the component goes back, or is
    // destroyed, according to the state the callback leaves behind.
    if (callback) {
        callback();
    }
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        pools->RecycleBuyPropFly(this);
    } else {
        engine::Object::Destroy(gameObject());
    }
}

} // namespace game
