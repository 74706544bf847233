/*
 * Supplies the time-stepped fades and delays, the interpolation and curve formulas, the Bézier
 * moves and the sequence player. A per-frame step keeps its elapsed time inside its own lambda and
 * returns true when it is over, which leads FrameUpdate to the completion callback.
 * AnimationSequence expects the same true-when-done answer from its slots, so the functions made
 * by DoWithSequence fit them. The Bézier moves take another path: engine::Tweens drives them and
 * the caller gets the Tweener.
 */
#include "game/field/motion/Animators.h"

#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/field/motion/AnimationSequence.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace detail {
float ScaledDelta() { return engine::Time::deltaTime(); }
float UnscaledDelta() { return engine::Time::unscaledDeltaTime(); }
} // namespace detail

const std::int32_t Animators::Dismiss = engine::Animator::StringToHash("Dismiss");

std::shared_ptr<AnimationSequence> Animators::Sequence(int size) { return std::make_shared<AnimationSequence>(size); }

void Animators::DoAlpha(engine::SpriteRenderer* renderer, float starAlpha, float endAlpha, float duration,
                        AnimatorEvent callback) {
    engine::Handle<engine::SpriteRenderer> target(renderer);
    FrameUpdate::Run(
        [target, starAlpha, endAlpha, duration, elapsed = 0.0f]() mutable {
            engine::SpriteRenderer* sprite = target.Get();
            // Returning true ends the fade; the completion function then tests the handle again
            // before it calls back.
            if (sprite == nullptr || sprite->IsDestroying()) {
                return true;
            }
            elapsed += detail::ScaledDelta();
            // While scaled time stands still the alpha is left alone, so even a fade of zero
            // duration waits for a frame in which time moves.
            if (elapsed <= 0) {
                return false;
            }
            // From alpha 1 to 0 over 0.5 s, an elapsed 0.125 s gives ratio 0.25 and alpha 0.75.
            // The ratio is capped at 1, so a frame that overshoots still writes the end value.
            const float ratio = detail::Ratio(elapsed, duration);
            sprite->color.a = LinearInterpolator(starAlpha, endAlpha, ratio);
            return detail::Approximately(ratio, 1);
        },
        [target, callback = std::move(callback)] {
            if (callback && target.IsAlive()) {
                callback();
            }
        });
}

void Animators::Delay(float delay, AnimatorEvent callback) {
    FrameUpdate::Run(
        [delay, elapsed = 0.0f]() mutable {
            elapsed += detail::ScaledDelta();
            // Fires on the first frame at or past the delay, not before: with 0.2 s frames a delay
            // of 0.5 s ends on the third, at 0.6 s.
            return elapsed >= delay;
        },
        std::move(callback));
}

// The ratio is not clamped here: from 10 to 20, a ratio of 1.5 gives 25.
float Animators::LinearInterpolator(float start, float end, float ratio) { return start + (end - start) * ratio; }

std::int32_t Animators::LinearInterpolatorInt(std::int32_t start, std::int32_t end, float ratio) {
    // The subtraction is done in integers, so end - start must itself fit in 32 bits. From 10 to 0
    // at ratio 0.25 the value is 7.5, returned as 7.
    const float value = static_cast<float>(end - start) * ratio + static_cast<float>(start);
    return static_cast<std::int32_t>(value); // truncates toward zero
}

engine::Vector3 Animators::GetQuoteBezier(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end, float t) {
    const float u = 1 - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so the curve is drawn
    // towards middle without having to pass through it.
    return start * (u * u) + middle * (2 * t * u) + end * (t * t);
}

engine::Vector3 Animators::GetCubicBezier(engine::Vector3 start, engine::Vector3 control1, engine::Vector3 control2,
                                          engine::Vector3 end, float t) {
    const float u = 1 - t;
    return start * (u * u * u) + control1 * (3 * t * u * u) + control2 * (3 * t * t * u) + end * (t * t * t);
}

namespace {

engine::Tweener CubicBezier(engine::SceneObject* target, const std::vector<engine::Vector3>& array, float duration,
                            std::function<void(float)> onUpdate, bool local) {
    // Tested before the target, so a wrong number of points throws even when the target is null.
    if (array.size() != 3) {
        throw std::invalid_argument("array's length must be 3.");
    }
    if (target == nullptr) {
        return {};
    }
    // Read when the tween is made, not at its first update: if the caller adds a delay and the
    // object moves meanwhile, the curve still begins here.
    const engine::Vector3 start = local ? target->localPosition : target->position();
    const engine::Vector3 end = array[0];
    const engine::Vector3 control1 = array[1];
    const engine::Vector3 control2 = array[2];
    // The tween's getter and setter share this one float. The points are copied into the setter,
    // so the caller's array need not outlive this call.
    auto value = std::make_shared<float>(0.0f);
    engine::Handle<engine::SceneObject> handle(target);
    engine::Tweener tween = engine::Tweens::To([value] { return *value; },
                                               [=](float v) {
                                                   *value = v;
                                                   engine::SceneObject* object = handle.Get();
                                                   if (object == nullptr) {
                                                       return;
                                                   }
                                                   const engine::Vector3 point =
                                                       Animators::GetCubicBezier(start, control1, control2, end, v);
                                                   if (local) {
                                                       object->localPosition = point;
                                                   } else {
                                                       object->SetPosition(point);
                                                   }
                                                   if (onUpdate) {
                                                       onUpdate(v);
                                                   }
                                               },
                                               1.0f, duration);
    tween.SetTarget(target);
    return tween;
}

} // namespace

engine::Tweener Animators::DoCubicBezier(engine::SceneObject* target, const std::vector<engine::Vector3>& array,
                                         float duration, std::function<void(float)> onUpdate) {
    return CubicBezier(target, array, duration, std::move(onUpdate), false);
}

engine::Tweener Animators::DoLocalCubicBezier(engine::SceneObject* target, const std::vector<engine::Vector3>& array,
                                              float duration, std::function<void(float)> onUpdate) {
    return CubicBezier(target, array, duration, std::move(onUpdate), true);
}

// Size and slot count get the same clamp, since the later bounds tests compare with size alone.
AnimationSequence::AnimationSequence(int size)
    : size(std::max(0, size)), animators(static_cast<std::size_t>(std::max(0, size))) {}

void AnimationSequence::Append(DoAnimator animator) {
    if (index >= size) {
        return;
    }
    // An empty animator still uses up a slot; SkipEmpty passes over it during play.
    animators[static_cast<std::size_t>(index)] = std::move(animator);
    ++index;
}

void AnimationSequence::Play() {
    // The captured pointer keeps the sequence alive while it is listed. The sequence must already
    // be owned by a shared_ptr, as one made by Animators::Sequence is, or shared_from_this fails.
    FrameUpdate::Run([self = shared_from_this()] { return self->Update(); });
}

void AnimationSequence::SkipEmpty() {
    while (cursor < size && !animators[static_cast<std::size_t>(cursor)]) {
        ++cursor;
    }
}

bool AnimationSequence::Update() {
    if (cursor >= size) {
        return true;
    }
    SkipEmpty();
    if (cursor >= size) {
        return false; // nothing left: off the list at the next frame
    }
    // A finished step hands over within the same frame, and a DoWithSequence step then adds that
    // frame's whole delta. If slot 0 finishes at once and slot 1 does not, the cursor rests at 1.
    // The bound is tested after each advance, before the next slot is called.
    while (animators[static_cast<std::size_t>(cursor)]()) {
        ++cursor;
        SkipEmpty();
        if (cursor >= size) {
            return false;
        }
    }
    return false;
}

} // namespace game
