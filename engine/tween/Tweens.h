#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <vector>

namespace engine {

class CanvasGroup;
class SceneObject;
class SpriteRenderer;

/// Factories of tweens and the kill calls. Every tween starts with the default ease and auto-kill,
/// takes its start value when it leaves its delay, and is stepped by the engine frame. A tween of
/// a destroyed target stops quietly: no further value, no callback. A null target makes no tween
/// and returns an inactive handle.
namespace Tweens {

/// Plain values through a getter and a setter; no target unless SetTarget gives one.
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
/// Integers step to the nearest whole value.
Tweener To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
Tweener To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
Tweener To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

/// World position.
Tweener MoveTo(SceneObject* target, Vector3 endValue, float duration);
Tweener MoveXTo(SceneObject* target, float endValue, float duration);
Tweener MoveYTo(SceneObject* target, float endValue, float duration);
Tweener LocalMoveTo(SceneObject* target, Vector3 endValue, float duration);
Tweener LocalMoveXTo(SceneObject* target, float endValue, float duration);
Tweener LocalMoveYTo(SceneObject* target, float endValue, float duration);

/// Local scale.
Tweener ScaleTo(SceneObject* target, Vector3 endValue, float duration);
Tweener ScaleTo(SceneObject* target, float uniform, float duration);
Tweener ScaleXTo(SceneObject* target, float endValue, float duration);
Tweener ScaleYTo(SceneObject* target, float endValue, float duration);

/// Z rotation in degrees: world (parents' rotations included) and local.
Tweener RotateTo(SceneObject* target, float endAngle, float duration, RotateMode mode = RotateMode::Fast);
Tweener LocalRotateTo(SceneObject* target, float endAngle, float duration, RotateMode mode = RotateMode::Fast);

Tweener FadeTo(SpriteRenderer* target, float endAlpha, float duration);
Tweener ColorTo(SpriteRenderer* target, Color endValue, float duration);
Tweener FadeTo(CanvasGroup* target, float endAlpha, float duration);

/// Moves along the waypoints, from where the target is when the tween starts (that point is not
/// repeated when the first waypoint already is it). With SetSpeedBased the duration is a speed
/// along the path. `resolution` is the number of samples per curved segment.
Tweener PathTo(SceneObject* target, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
               int resolution = 10);
Tweener LocalPathTo(SceneObject* target, std::vector<Vector3> waypoints, float duration,
                    PathType type = PathType::Linear, int resolution = 10);

/// Shakes the local position around where it was and puts it back at the end. `strength` is the
/// largest offset per axis, `vibrato` the shakes per second, `randomness` (0..180 degrees) how far
/// each shake turns away from the straight bounce back.
Tweener ShakePosition(SceneObject* target, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

Sequence CreateSequence();

/// Kills the top-level tweens whose target is `target`; returns how many.
int Kill(const Object* target, bool complete = false);
template <typename T>
int Kill(const Handle<T>& target, bool complete = false);
/// The same by the target's instance id; works after the target was destroyed.
int KillTarget(std::uint64_t instanceId, bool complete = false);
int KillById(const TweenId& id, bool complete = false);
int KillAll(bool complete = false);
/// A tween of this target is playing.
bool IsTweening(const Object* target);

template <typename T>
int Kill(const Handle<T>& target, bool complete) {
    return KillTarget(target.Id(), complete);
}

} // namespace Tweens

} // namespace engine
