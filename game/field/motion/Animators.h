#pragma once

#include "engine/scene/Vector.h"
#include "engine/tween/Tweener.h"
#include "game/foundation/timers/FrameUpdate.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

class AnimationSequence;

template <typename T>
using AnimatorSetter = std::function<void(T value)>;
/// The value at a ratio in [0, 1].
template <typename T>
using Interpolator = std::function<T(T start, T end, float ratio)>;
using AnimatorEvent = std::function<void()>;
/// Completion of a cancellable tween: true when its signal stopped it.
using AnimatorEvent2 = std::function<void(bool cancelled)>;
/// True asks a cancellable tween to stop.
using CancelSignal = std::function<bool()>;
/// One step of a sequence tween; true once finished.
using DoAnimator = std::function<bool()>;

namespace detail {

/// The engine's approximate float equality.
inline bool Approximately(float a, float b) noexcept {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.17549435e-38f * 8);
}

/// elapsed / duration in [0, 1]; a duration of 0 or less is already at its end.
inline float Ratio(float elapsed, float duration) noexcept {
    if (!(duration > 0)) {
        return 1;
    }
    return std::fmin(1.0f, std::fmax(0.0f, elapsed / duration));
}

float ScaledDelta();
float UnscaledDelta();

} // namespace detail

/// The game's own small tweens, stepped on the game manager's per-frame list: each takes its first
/// step at the manager's next frame update (never inside the call that starts it) and leaves the
/// list when done. Without a game manager nothing runs. No tween checks what its setter writes to;
/// a setter whose object may go must cope, or the caller uses the cancellable form.
class Animators {
public:
    /// The animator trigger "Dismiss".
    static const std::int32_t Dismiss;

    /// Scaled time: nothing until `delay` has passed, then the value moves over `duration`.
    template <typename T>
    static void DoAnimation(AnimatorSetter<T> setter, Interpolator<T> interpolator, T startValue, T endValue,
                            float duration, AnimatorEvent callback = {}, float delay = 0) {
        FrameUpdate::Run(
            [setter = std::move(setter), interpolator = std::move(interpolator), startValue = std::move(startValue),
             endValue = std::move(endValue), duration, delay, elapsed = 0.0f]() mutable {
                elapsed += detail::ScaledDelta();
                if (elapsed <= delay) {
                    return false;
                }
                const float ratio = detail::Ratio(elapsed - delay, duration);
                setter(interpolator(startValue, endValue, ratio));
                return detail::Approximately(ratio, 1);
            },
            std::move(callback));
    }

    /// Unscaled time, no delay: runs on while the game is paused.
    template <typename T>
    static void DoAnimationUnScaled(AnimatorSetter<T> setter, Interpolator<T> interpolator, T startValue, T endValue,
                                    float duration, AnimatorEvent callback = {}) {
        FrameUpdate::Run(
            [setter = std::move(setter), interpolator = std::move(interpolator), startValue = std::move(startValue),
             endValue = std::move(endValue), duration, elapsed = 0.0f]() mutable {
                elapsed += detail::UnscaledDelta();
                const float ratio = detail::Ratio(elapsed, duration);
                setter(interpolator(startValue, endValue, ratio));
                return detail::Approximately(ratio, 1);
            },
            std::move(callback));
    }

    /// Scaled time; asks `signal` first every frame and stops, without setting a value, when it
    /// answers true. The callback learns whether it was cancelled.
    template <typename T>
    static void DoAnimationCancelable(AnimatorSetter<T> setter, CancelSignal signal, Interpolator<T> interpolator,
                                      T startValue, T endValue, float duration, AnimatorEvent2 callback = {}) {
        auto cancelled = std::make_shared<bool>(false);
        FrameUpdate::Run(
            [setter = std::move(setter), signal = std::move(signal), interpolator = std::move(interpolator),
             startValue = std::move(startValue), endValue = std::move(endValue), duration, cancelled,
             elapsed = 0.0f]() mutable {
                if (signal && signal()) {
                    *cancelled = true;
                    return true;
                }
                elapsed += detail::ScaledDelta();
                const float ratio = detail::Ratio(elapsed, duration);
                setter(interpolator(startValue, endValue, ratio));
                return detail::Approximately(ratio, 1);
            },
            [callback = std::move(callback), cancelled] {
                if (callback) {
                    callback(*cancelled);
                }
            });
    }

    /// A step function for a sequence, in scaled time; puts nothing on the per-frame list. The
    /// callback runs once, when the step finishes.
    template <typename T>
    static DoAnimator DoWithSequence(AnimatorSetter<T> setter, Interpolator<T> interpolator, T startValue, T endValue,
                                     float duration, AnimatorEvent callback = {}) {
        return [setter = std::move(setter), interpolator = std::move(interpolator), startValue = std::move(startValue),
                endValue = std::move(endValue), duration, callback = std::move(callback), elapsed = 0.0f]() mutable {
            elapsed += detail::ScaledDelta();
            const float ratio = detail::Ratio(elapsed, duration);
            setter(interpolator(startValue, endValue, ratio));
            if (!detail::Approximately(ratio, 1)) {
                return false;
            }
            if (callback) {
                auto once = std::move(callback);
                callback = nullptr;
                once();
            }
            return true;
        };
    }

    /// A sequence of `size` slots (0 for a negative size).
    static std::shared_ptr<AnimationSequence> Sequence(int size);

    /// Fades the sprite's alpha in scaled time, keeping its colour. A renderer that goes away ends
    /// the fade quietly, without the callback.
    static void DoAlpha(engine::SpriteRenderer* renderer, float starAlpha, float endAlpha, float duration,
                        AnimatorEvent callback = {});
    /// Calls back once `delay` seconds of scaled time have passed (a delay of 0 in the first frame).
    static void Delay(float delay, AnimatorEvent callback = {});

    static float LinearInterpolator(float start, float end, float ratio);
    /// Computed in floating point, then truncated toward zero.
    static std::int32_t LinearInterpolatorInt(std::int32_t start, std::int32_t end, float ratio);
    static engine::Vector3 GetQuoteBezier(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end,
                                          float ratio);
    static engine::Vector3 GetCubicBezier(engine::Vector3 start, engine::Vector3 control1, engine::Vector3 control2,
                                          engine::Vector3 end, float ratio);

    /// Moves the target's world position from where it is now along the cubic Bézier to array[0],
    /// with array[1] and array[2] as control points, through a tween of the tweening layer (a float
    /// from 0 to 1 with the default ease; the caller sets easing, delay and completion on it).
    /// `onUpdate` gets the value after each move. Throws std::invalid_argument "array's length must
    /// be 3." for any other number of points. A null target gives an inactive tween.
    static engine::Tweener DoCubicBezier(engine::SceneObject* target, const std::vector<engine::Vector3>& array,
                                         float duration, std::function<void(float)> onUpdate = {});
    /// The same on the local position.
    static engine::Tweener DoLocalCubicBezier(engine::SceneObject* target, const std::vector<engine::Vector3>& array,
                                              float duration, std::function<void(float)> onUpdate = {});
};

} // namespace game
