#pragma once

#include <functional>

namespace engine {

/// Easing curves of tweens. `Unset` stands for "no choice made": a tween given it uses the default ease.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// A custom curve: takes the linear progress 0..1, returns the eased progress (may overshoot).
using EaseFunction = std::function<float(float)>;

namespace Easing {

inline constexpr float DefaultOvershoot = 1.70158f;

/// The eased progress for `t` in 0..1. `overshootOrAmplitude` shapes the Back and Elastic curves,
/// `period` the Elastic ones (0: their usual period). Every curve maps 0 to 0 and 1 to 1; `Unset` is linear.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0);

} // namespace Easing

} // namespace engine
