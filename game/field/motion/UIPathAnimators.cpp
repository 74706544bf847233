/*
 * Bends straight moves into curves. The three arc methods place two control points relative to the
 * target's current world position, and share one helper that turns path length and speed into a
 * duration and starts the tween. The parabola works in local coordinates instead and keeps its own
 * clock in a per-frame callback, so it returns nothing to ease or delay. A null target gives an
 * empty tween, or no flight and no callbacks.
 */
#include "game/field/motion/UIPathAnimators.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/board/CellExtension.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/motion/Animators.h"
#include "game/foundation/timers/FrameUpdate.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

struct Arc {
    engine::Vector3 control1;
    engine::Vector3 control2;
};

/// The vertical offsets point away from the target: down when the start lies below it.
float AwaySign(engine::Vector3 start, engine::Vector3 end) { return start.y < end.y ? -1.0f : 1.0f; }

// Stands in for the curve's length, which it never falls below, so the average speed is at most
// the one asked for. DoBezierPath from (0, 0) to (0, 10) has legs of 3.3, about 5.38 and about
// 12.85; 21.53 / 22 gives about 0.98 s.
float PolygonLength(engine::Vector3 p0, const Arc& arc, engine::Vector3 end) {
    return engine::Vector3::Distance(p0, arc.control1) + engine::Vector3::Distance(arc.control1, arc.control2) +
           engine::Vector3::Distance(arc.control2, end);
}

engine::Tweener Move(engine::SceneObject* target, engine::Vector3 start, const Arc& arc, engine::Vector3 end,
                     float speed, std::function<void(float)> onUpdate) {
    // The test also keeps a speed of 0 out of the division.
    const float duration = speed > 0 ? PolygonLength(start, arc, end) / speed : 0;
    // The end point comes first in the list, ahead of the two control points.
    return Animators::DoCubicBezier(target, {end, arc.control1, arc.control2}, duration, std::move(onUpdate));
}

} // namespace

engine::Tweener UIPathAnimators::DoBezierPath(engine::SceneObject* target, engine::Vector3 end, bool clockwise,
                                              std::function<void(float)> onUpdate) {
    if (target == nullptr) {
        return {};
    }
    const engine::Vector3 p0 = target->position();
    const float y = AwaySign(p0, end);
    const float x = clockwise ? -1.0f : 1.0f;
    const Arc arc{{p0.x, p0.y + y * 3.3f, p0.z}, {p0.x + x * 5.16f, p0.y + y * 1.77f, p0.z}};
    return Move(target, p0, arc, end, 22, std::move(onUpdate));
}

engine::Tweener UIPathAnimators::DoBezierPath2(engine::SceneObject* target, engine::Vector3 end, bool clockwise,
                                               float speed, std::function<void(float)> onUpdate) {
    if (target == nullptr) {
        return {};
    }
    const engine::Vector3 p0 = target->position();
    const float y = AwaySign(p0, end);
    const float x = clockwise ? -1.0f : 1.0f;
    const Arc arc{{p0.x + x * 0.85f, p0.y + y * 0.22f, p0.z}, {p0.x + x * 2.0f, p0.y + y * 0.73f, p0.z}};
    return Move(target, p0, arc, end, speed, std::move(onUpdate));
}

engine::Tweener UIPathAnimators::DoArcPath(engine::SceneObject* target, engine::SceneObject* board, int /*startId*/,
                                           int endId, std::function<void(float)> onUpdate,
                                           std::function<void()> endAction) {
    if (target == nullptr) {
        return {};
    }
    const engine::Vector3 boardPosition = board != nullptr ? board->position() : engine::Vector3{};
    const engine::Vector3 end =
        boardPosition + BubbleComponent::GetLocalPosition(CellExtension::Row(endId), CellExtension::Column(endId));
    const engine::Vector3 p0 = target->position();
    const float y = AwaySign(p0, end);
    // The caller has no say in the side here: the arc bulges towards the target, and to the left
    // when both share the same x.
    const float x = p0.x < end.x ? 1.0f : -1.0f;
    const float halfHeight = BubbleScreen::PhysicHeight() / 2;
    const float halfWidth = BubbleScreen::PhysicWidth() / 2;
    // A Bézier curve stays within the hull of its four points, so clamping the control points
    // keeps the arc inside as long as start and end are. The limits are symmetric about the world
    // origin. With a half width of 5, a start at x = 2 heading right gets 5 instead of 9.16.
    const Arc arc{{p0.x, std::clamp(p0.y + y * 3.3f, -halfHeight, halfHeight), p0.z},
                  {std::clamp(p0.x + x * 7.16f, -halfWidth, halfWidth),
                   std::clamp(p0.y + y * 1.77f, -halfHeight, halfHeight), p0.z}};
    engine::Tweener tween = Move(target, p0, arc, end, 30, std::move(onUpdate));
    tween.SetEase(engine::Ease::Linear);
    if (!LoopManager::Instance().LastLoopMoved()) {
        tween.SetDelay(0.2f);
    }
    if (endAction) {
        tween.OnComplete(std::move(endAction));
    }
    return tween;
}

void UIPathAnimators::DoLocalParabola(engine::SceneObject* transform, engine::Vector3 end, float duration,
                                      std::function<bool()> isCancel, std::function<void(float)> onUpdate,
                                      std::function<void()> onComplete) {
    if (transform == nullptr) {
        return;
    }
    const engine::Vector3 start = transform->localPosition;
    // A flight of no duration lands in its first frame and never uses the speeds.
    const float vx = duration > 0 ? (end.x - start.x) / duration : 0;
    // Solves y(duration) = end.y for the starting speed. For a level flight of 0.5 s this is 80 *
    // 0.5 / 2 = 20: the object is 5 - 2.5 = 2.5 units up at 0.25 s and back at 0 at 0.5 s.
    const float vy = duration > 0 ? (end.y - start.y) / duration + Gravity * duration / 2 : 0;
    engine::Handle<engine::SceneObject> handle(transform);
    // Shared by both callbacks below, so the closing one can tell a landing from a cancel or a
    // lost object.
    auto landed = std::make_shared<bool>(false);
    FrameUpdate::Run(
        [=, isCancel = std::move(isCancel), onUpdate = std::move(onUpdate), elapsed = 0.0f]() mutable {
            elapsed += detail::ScaledDelta();
            // Checked every frame: a destroyed object stops the flight like a cancel.
            if (!handle.IsAlive()) {
                return true;
            }
            // Tested before the cancel, so a cancel in the landing frame comes too late. It also
            // ends a flight of duration 0 before the division by duration further down.
            if (elapsed >= duration) {
                if (onUpdate) {
                    onUpdate(1);
                }
                // Looked up again because onUpdate may have destroyed the object.
                if (engine::SceneObject* object = handle.Get(); object != nullptr && !object->IsDestroying()) {
                    object->localPosition = end;
                }
                *landed = true;
                return true;
            }
            if (isCancel && isCancel()) {
                return true;
            }
            handle->localPosition = {start.x + vx * elapsed, start.y + vy * elapsed - Gravity * elapsed * elapsed / 2,
                                     0};
            if (onUpdate) {
                onUpdate(elapsed / duration);
            }
            return false;
        },
        [landed, onComplete = std::move(onComplete)] {
            if (*landed && onComplete) {
                onComplete();
            }
        });
}

} // namespace game
