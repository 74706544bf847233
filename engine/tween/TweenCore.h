#pragma once

// The tween objects themselves, owned by TweenManager (or by the sequence they were added to).
// Only the tween sources include this header; everyone else holds the id-based handles of Tween.h.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine::detail {

class SequenceCore;

class TweenCore {
public:
    enum class Status { Ok, TargetLost };

    explicit TweenCore(bool isSequence) : isSequence(isSequence) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    /// Moves the tween to `time` seconds since its start, delay included, firing its callbacks.
    Status AdvanceTo(double time);
    /// Back to the start values, without callbacks; the next advance plays it again from there.
    virtual void Rewind();
    /// Fixes the duration of a speed-based tween from the target's current value (sequences need
    /// every duration when a tween is added).
    virtual void ResolveSpeedNow() {}

    /// Killed, or inside a sequence that was killed.
    bool Dead() const noexcept;
    bool TargetAlive() const noexcept;
    /// Timing can no longer change once the tween runs or sits in a sequence.
    bool TimingLocked() const noexcept { return started || parent != nullptr; }
    double Duration() const noexcept { return duration; }
    /// Delay plus every loop; infinite for endless loops.
    double Span() const noexcept;
    double LoopsSpan() const noexcept;
    double EasedRatio(double linear) const;
    /// Progress through the loop before easing, running back from 1 to 0 on the way back of a yoyo.
    double LoopRatio(int loopIndex, double loopTime) const noexcept;

    // Identity.
    std::uint64_t handle = 0;
    const bool isSequence;
    SequenceCore* parent = nullptr;
    int createdFrame = 0;

    // Options.
    double duration = 0; ///< one loop; for a speed-based tween, the speed until it starts
    float delay = 0;
    int loops = 1; ///< -1: endless
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool independentUpdate = false;
    float timeScale = 1;
    bool speedBased = false;
    bool relative = false;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::DefaultOvershoot;
    float period = 0;
    EaseFunction customEase;
    TweenId id;
    std::uint64_t targetId = 0; ///< instance id of the target object; 0: none

    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onKill;

    // State.
    bool killed = false;
    bool paused = false;
    bool started = false;
    bool complete = false;
    double fullTime = 0;  ///< time fed by the last advance, delay included
    double position = -1; ///< rendered position after the delay, all loops; -1 before the first render
    int completedLoops = 0;

protected:
    /// Captures the start values when the tween first leaves its delay. False: the target is gone.
    virtual bool Startup() = 0;
    /// Applies the state at `loopTime` of loop `loopIndex`. False: the target is gone.
    virtual bool Render(int loopIndex, double loopTime) = 0;
    /// Render, with a failing setter logged and reported as a lost target.
    bool SafeRender(int loopIndex, double loopTime);

public:
    /// Runs a callback unless the tween died; false when its target went away meanwhile. A callback
    /// that raises is logged and the tween goes on.
    bool Fire(const TweenCallback& callback);
    /// Runs the kill callback of a tween being killed, unless its target is gone.
    void FireKill();
};

/// A sequence's timeline: child tweens and callbacks at fixed times.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(true) { ease = Ease::Linear; }

    struct Item {
        double start = 0;
        std::unique_ptr<TweenCore> tween; ///< null for a callback
        TweenCallback callback;
        bool fired = false; ///< the callback ran in the current pass
        std::size_t order = 0;
    };

    void Add(double at, std::unique_ptr<TweenCore> tween);
    void AddCallback(double at, TweenCallback callback);
    /// Moves every item later by `by` seconds.
    void Shift(double by);
    void Rewind() override;
    template <typename Fn>
    void ForEachChild(Fn&& fn) const {
        for (const auto& item : items) {
            if (item.tween) {
                fn(*item.tween);
            }
        }
    }

    std::vector<Item> items;
    double lastInsertTime = 0; ///< where Join puts the next tween

protected:
    bool Startup() override;
    bool Render(int loopIndex, double loopTime) override;

private:
    bool Sweep(double to);
    void RewindChildren();

    double m_time = 0; ///< sequence time last swept to
    int m_loop = -1;   ///< loop last rendered
    std::size_t m_nextOrder = 0;
};

} // namespace engine::detail
