#pragma once

#include "engine/tween/Tween.h"

namespace engine {

/// A handle to a tween of one value (a position, a scale, an angle, an alpha, a plain value).
class Tweener final : public TweenOptions<Tweener> {
public:
    using TweenOptions::TweenOptions;
    Tweener() noexcept = default;

    /// Reads the duration given at creation as a speed, in units per second: the tween lasts
    /// distance / speed, measured when it starts (or when it is added to a sequence).
    Tweener& SetSpeedBased(bool speedBased = true);
    /// The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true);
};

} // namespace engine
