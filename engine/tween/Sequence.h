#pragma once

#include "engine/tween/Tween.h"

namespace engine {

/// A handle to a timeline of tweens and callbacks. A tween added to it must be fresh (not yet
/// stepped, not in another sequence); the sequence then owns and drives it: its start, update and
/// completion callbacks run as the sequence plays it, but it is killed only with the sequence and
/// gets no kill callback of its own. A destroyed target of any tween inside stops the whole
/// sequence quietly. Items can only be added before the sequence's first step.
class Sequence final : public TweenOptions<Sequence> {
public:
    using TweenOptions::TweenOptions;
    Sequence() noexcept = default;

    /// At the current end of the sequence.
    Sequence& Append(const TweenBase& tween);
    /// At the start time of the last item added (tween, callback or interval).
    Sequence& Join(const TweenBase& tween);
    Sequence& Insert(float at, const TweenBase& tween);
    /// At the start, moving everything else later by the tween's length.
    Sequence& Prepend(const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float at, TweenCallback callback);

private:
    bool Place(const TweenBase& tween, const char* what, double at, bool prepend);
};

} // namespace engine
