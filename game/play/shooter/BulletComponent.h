#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Tween.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"
#include "game/foundation/common/BaseBehaviour.h"

#include <functional>
#include <vector>

namespace engine {
class Animator;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

namespace game {

/// One of the shooter's two bullets (the current one in the gun, the next one beside it): a colour
/// with its sprite, a flight along the traced path with a coloured trail, and a burst when it
/// cannot land. Colour 0 is an empty bullet.
class BulletComponent : public BaseBehaviour {
public:
    static constexpr const char* SideWallTag = "SideWall";

    int Data() const noexcept { return _color; }
    /// A plain colour (1 to 7) shows its sprite; any other value empties the bullet.
    void SetData(int color);

    engine::SpriteRenderer* SpriteComponent();
    engine::TrailRenderer* Trail();

    /// Flies along the points at `speed` world units per second and calls `callback` on arrival.
    /// Fewer than 2 points is no flight, and the callback runs at once so that a shot cannot hang.
    void Move(std::vector<engine::Vector3> points, float speed, std::function<void()> callback, bool trailEnable);
    /// The colour's burst effect at the bullet; the bullet stays.
    void ExplosionOnly();
    void Boom();
    /// The burst, then back to the pool (or removed when there is none).
    void DestroyIt();
    /// The flight in progress, if any.
    engine::Tween MoveTween() const noexcept { return _move; }

protected:
    void Awake() override;

private:
    int _color = 0;
    engine::Handle<engine::SpriteRenderer> _spriteComponent;
    engine::Handle<engine::TrailRenderer> _trail;
    engine::Handle<engine::Animator> _animation;
    engine::Tween _move;
};

/// The pooled burst of a rainbow bullet, tinted by colour.
class BulletExposeComponent : public AutomicParticleSystemOwner {
public:
    using AutomicParticleSystemOwner::Play;
    void Play(engine::Vector3 vector, engine::Color color);
    void RecycleSceneObject() override { Recycle(); }
    void Recycle();
    engine::SpriteRenderer* Render() const noexcept;

protected:
    void Awake() override;

private:
    engine::Handle<engine::SpriteRenderer> _Render;
};

} // namespace game
