#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>

namespace engine {

class Object;

namespace detail {
class TweenCore;
}

/// A weak handle to a tween: copying it copies the handle, and every call on a tween that was
/// killed (or never existed) does nothing and reports it inactive. Main thread only.
class TweenBase {
public:
    TweenBase() noexcept = default;
    explicit TweenBase(std::uint64_t handle) noexcept : m_handle(handle) {}

    std::uint64_t HandleId() const noexcept { return m_handle; }

    /// Not killed. A completed tween with auto-kill off stays active until it is killed.
    bool IsActive() const;
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// One loop, or all loops (infinite for endless ones). A speed-based tween knows it once started.
    float Duration(bool includeLoops = true) const;
    /// Time played after the delay, over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;

    /// Stops the tween; with `complete` it first goes to its end and completes. The kill callback
    /// runs either way. A tween inside a sequence is killed with its sequence only.
    void Kill(bool complete = false) const;
    /// Goes to the end at once and completes (an endless tween ends its current loop).
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    /// Back to the start values, delay included, and plays.
    void Restart() const;
    /// Jumps to `position` seconds after the delay; paused there unless `andPlay`.
    void Goto(float position, bool andPlay = false) const;
    /// A routine wait that ends when the tween completes or dies.
    WaitUntil WaitForCompletion() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenBase&) const noexcept = default;

protected:
    detail::TweenCore* Core() const noexcept;
    /// The tween when its timing may still change, else nullptr after a warning naming `what`.
    detail::TweenCore* UnlockedCore(const char* what) const;
    void ApplyEase(Ease ease, float overshoot, float period);
    void ApplyEase(EaseFunction curve);
    void ApplyLoops(int loops, LoopType type);
    void ApplyDelay(float seconds);
    void ApplyAutoKill(bool autoKill);
    void ApplyId(TweenId id);
    void ApplyTarget(const Object* target);
    void ApplyUpdate(bool independentUpdate);
    void ApplyTimeScale(float scale);
    enum class Hook { Start, Update, StepComplete, Complete, Kill };
    void ApplyCallback(Hook hook, TweenCallback callback);

    std::uint64_t m_handle = 0;
};

/// The chainable settings, returning the handle's own type.
template <typename Self>
class TweenOptions : public TweenBase {
public:
    using TweenBase::TweenBase;

    /// `Ease::Unset` picks the default ease. `overshootOrAmplitude` and `period` shape Back and Elastic.
    Self& SetEase(Ease ease, float overshootOrAmplitude = Easing::DefaultOvershoot, float period = 0) {
        ApplyEase(ease, overshootOrAmplitude, period);
        return Me();
    }
    Self& SetEase(EaseFunction curve) {
        ApplyEase(std::move(curve));
        return Me();
    }
    /// `loops` -1: endless. Inside a sequence, endless loops become one loop.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    /// Seconds before the first loop; not repeated by loops.
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    /// Off: a completed tween stays (inactive callbacks, can be restarted) until killed.
    Self& SetAutoKill(bool autoKill = true) {
        ApplyAutoKill(autoKill);
        return Me();
    }
    Self& SetId(TweenId id) {
        ApplyId(std::move(id));
        return Me();
    }
    /// The object whose destruction stops the tween quietly and that killing by target reaches.
    Self& SetTarget(const Object* target) {
        ApplyTarget(target);
        return Me();
    }
    /// True: the tween runs on unscaled time and ignores the time scale.
    Self& SetUpdate(bool independentUpdate) {
        ApplyUpdate(independentUpdate);
        return Me();
    }
    Self& SetTimeScale(float scale) {
        ApplyTimeScale(scale);
        return Me();
    }
    /// Once, when the tween first leaves its delay.
    Self& OnStart(TweenCallback callback) {
        ApplyCallback(Hook::Start, std::move(callback));
        return Me();
    }
    /// Every time the tween has applied a new value.
    Self& OnUpdate(TweenCallback callback) {
        ApplyCallback(Hook::Update, std::move(callback));
        return Me();
    }
    /// At the end of every loop.
    Self& OnStepComplete(TweenCallback callback) {
        ApplyCallback(Hook::StepComplete, std::move(callback));
        return Me();
    }
    /// Once, in the frame the tween reaches its end.
    Self& OnComplete(TweenCallback callback) {
        ApplyCallback(Hook::Complete, std::move(callback));
        return Me();
    }
    /// When the tween is killed, by hand or by auto-kill after completing; not when its target was destroyed.
    Self& OnKill(TweenCallback callback) {
        ApplyCallback(Hook::Kill, std::move(callback));
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

/// A handle to any tween or sequence.
class Tween final : public TweenOptions<Tween> {
public:
    using TweenOptions::TweenOptions;
    Tween() noexcept = default;
    Tween(const TweenBase& other) noexcept : TweenOptions(other.HandleId()) {}
};

} // namespace engine
