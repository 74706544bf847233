#pragma once

#include "engine/scene/Vector.h"
#include "engine/tween/Tweener.h"

#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

/// Moves objects along curved paths: Bézier arcs that first swing away from where they go, the arc
/// a flying effect takes to a board cell, and a ballistic parabola. The arcs are tweens of the
/// tweening layer (callers may add easing, delay and completion); the parabola rides on the game
/// manager's per-frame list. `onUpdate` gets the progress 0 to 1.
class UIPathAnimators {
public:
    static constexpr float Gravity = 80; ///< units per second², the parabola's

    /// Along an arc to the world point `end` at 22 units per second of control-polygon length.
    static engine::Tweener DoBezierPath(engine::SceneObject* target, engine::Vector3 end, bool clockwise,
                                        std::function<void(float)> onUpdate = {});
    /// A tighter arc at `speed` units per second (0 or less arrives at once).
    static engine::Tweener DoBezierPath2(engine::SceneObject* target, engine::Vector3 end, bool clockwise, float speed,
                                         std::function<void(float)> onUpdate = {});
    /// Along an arc to the cell `endId` of the board (the board's world position plus the cell's
    /// position; no board counts as the origin), kept within the playfield, linear, at 30 units
    /// per second. It starts after 0.2 s unless the current cascade loop moved the board; `endAction`
    /// runs when it completes. `startId` is not used.
    static engine::Tweener DoArcPath(engine::SceneObject* target, engine::SceneObject* board, int startId, int endId,
                                     std::function<void(float)> onUpdate = {}, std::function<void()> endAction = {});
    /// A parabola in the object's local coordinates to the local point `end` in `duration` seconds
    /// of scaled time. Each frame it first asks whether the object still exists (gone: it stops
    /// quietly), then lands (onUpdate(1), the end point, onComplete) once the time is up, else stops
    /// when `isCancel` answers true, else moves on.
    static void DoLocalParabola(engine::SceneObject* transform, engine::Vector3 end, float duration,
                                std::function<bool()> isCancel = {}, std::function<void(float)> onUpdate = {},
                                std::function<void()> onComplete = {});
};

} // namespace game
