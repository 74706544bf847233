/*
 * Gives a bullet its look, its flight and its end. The colour stored by SetData is what Move reads
 * for the trail and ExplosionOnly for the burst, so it has to be set before either. The sprite and
 * trail renderers are looked up on demand, while the animator and the life circle are fetched in
 * Awake. Both components end by going back through a PlayPools hook, and their object is destroyed
 * when that hook is not there.
 */
#include "game/play/shooter/BulletComponent.h"

#include "engine/media/Animator.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/PlayServices.h"
#include "game/play/shooter/PlayPools.h"
#include "game/play/shooter/TrackMode.h"

#include <utility>

namespace game {

using namespace BubbleColorExtension;
using namespace TrackModeExtension;
using Components::Handler;

void BulletComponent::Awake() { _animation = gameObject()->GetComponentInChildren<engine::Animator>(); }

engine::SpriteRenderer* BulletComponent::SpriteComponent() {
    // The search is repeated as long as the handle gives null, so a failed lookup is not
    // remembered.
    if (_spriteComponent.Get() == nullptr) {
        _spriteComponent = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    }
    return _spriteComponent.Get();
}

engine::TrailRenderer* BulletComponent::Trail() {
    if (_trail.Get() == nullptr) {
        _trail = gameObject()->GetComponentInChildren<engine::TrailRenderer>();
    }
    return _trail.Get();
}

void BulletComponent::SetData(int color) {
    // A new bullet already has colour 0, so SetData(0) on it returns here and touches neither
    // sprite nor trail.
    if (color == _color) {
        return;
    }
    engine::SpriteRenderer* sprite = SpriteComponent();
    if (SimpleColorBubble(color)) {
        _color = color;
        if (sprite != nullptr) {
            sprite->sprite = BubblesManager::GetStaticSprite(color);
        }
        return;
    }
    // The value passed in is not kept: after SetData(9), Data() reports 0, the empty bullet. The
    // trail stops here, and Move decides anew whether it emits.
    _color = 0;
    if (sprite != nullptr) {
        sprite->sprite.clear();
    }
    if (engine::TrailRenderer* trail = Trail(); trail != nullptr) {
        trail->emitting = false;
    }
}

void BulletComponent::Move(std::vector<engine::Vector3> points, float speed, std::function<void()> callback,
                           bool trailEnable) {
    if (points.size() < 2) {
        Quenmark::Log::W(std::string_view("bullet path has fewer than 2 points"));
        if (callback) {
            callback();
        }
        return;
    }
    engine::SceneObject* object = gameObject();
    engine::TrailRenderer* trail = Trail();
    if (trail != nullptr) {
        trail->Clear();
    }
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
    object->SetPosition(points[0]);
    if (trail != nullptr) {
        if (trailEnable) {
            // The trail fades from 0.85 opacity at its start to nothing at its end. One variable
            // serves both colours, so startColor must be assigned before the alpha is set to 0.
            engine::Color tint = BubblesManager::GetRenderColor(_color);
            tint.a = 0.85f;
            trail->startColor = tint;
            tint.a = 0;
            trail->endColor = tint;
        }
        trail->emitting = trailEnable;
    }
    // Speed-based means that the length of the path sets the flight time: 12 units at speed 24
    // take half a second. The points are moved away here, so points[0] has to be read before this
    // line.
    _move = engine::Tweens::PathTo(object, std::move(points), speed, engine::PathType::Linear, 10)
                .SetSpeedBased()
                .SetEase(engine::Ease::Linear)
                .OnComplete([callback = std::move(callback)] {
                    if (callback) {
                        callback();
                    }
                });
}

void BulletComponent::ExplosionOnly() {
    // Without a pool or its burst hook nothing is shown, and the caller is not told.
    if (PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
        pools != nullptr && pools->PlayBubbleExplose) {
        pools->PlayBubbleExplose(_color, gameObject()->position());
    }
}

void BulletComponent::Boom() {
    // The burst's sound belongs to the sound service of the play screen; the animation is the object's.
    if (engine::Animator* animation = _animation.Get(); animation != nullptr) {
        animation->SetTrigger("Boom");
    }
}

void BulletComponent::DestroyIt() {
    PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
    if (pools != nullptr && pools->RecycleBullet) {
        // The burst reads the bullet's colour and position, so it comes before the bullet is
        // handed back to the pool.
        ExplosionOnly();
        pools->RecycleBullet(this);
        return;
    }
    engine::Object::Destroy(gameObject());
}

void BulletExposeComponent::Awake() {
    // Without a LifeCircle child the handle stays empty, and Play then leaves out the tint.
    if (engine::SceneObject* circle = gameObject()->FindChild("LifeCircle"); circle != nullptr) {
        _Render = circle->GetComponent<engine::SpriteRenderer>();
    }
}

engine::SpriteRenderer* BulletExposeComponent::Render() const noexcept { return _Render.Get(); }

void BulletExposeComponent::Play(engine::Vector3 vector, engine::Color color) {
    AutomicParticleSystemOwner::Play();
    if (auto* particles = gameObject()->GetComponent<engine::ParticleSystem>(); particles != nullptr) {
        particles->Play();
    }
    gameObject()->SetPosition(vector);
    if (engine::SpriteRenderer* render = _Render.Get(); render != nullptr) {
        render->color = color;
    }
}

void BulletExposeComponent::Recycle() {
    if (PlayPools* pools = hooks::Call(play::PlayServices::Get().ObjectPools);
        pools != nullptr && pools->RecycleConRainbow) {
        pools->RecycleConRainbow(this);
        return;
    }
    engine::Object::Destroy(gameObject());
}

} // namespace game
