#pragma once

#include "engine/core/ProcessState.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

namespace detail {
class TweenCore;
}

struct TweenSettings {
    Ease defaultEase = Ease::OutQuad;
    bool defaultAutoKill = true;
    LogBehaviour logBehaviour = LogBehaviour::Default;
    /// Kept as the game sets it. Tweens are never recycled, so a handle never reaches a reused tween.
    bool recycleAllByDefault = false;
    /// Kept as the game sets it. A destroyed target always stops its tween quietly, and a raising
    /// callback is always logged and survived.
    bool useSafeMode = true;
};

/// Runs every tween from the engine frame (after the behaviours' Update): scaled time, or unscaled
/// for tweens set to independent update. A tween makes its first step in the frame after the one
/// that created it. Main thread only.
class TweenManager {
public:
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager of the running engine; the first use with a new engine drops every tween of the
    /// previous one, without callbacks. Throws std::logic_error when no Engine runs.
    static TweenManager& Instance();
    /// The manager when it is bound to the running engine, else nullptr.
    static TweenManager* TryInstance() noexcept;

    void Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour);
    TweenSettings& Settings() noexcept { return m_settings; }

    /// Each returns the number of tweens it reached. `complete` sends them to their end first.
    int KillAll(bool complete = false);
    int Kill(const TweenId& id, bool complete = false);
    /// Tweens whose target is the object with this instance id (it may already be destroyed).
    int KillTarget(std::uint64_t instanceId, bool complete = false);
    int CompleteAll();
    int PauseAll();
    int PlayAll();

    /// Top-level tweens that are alive (completed ones without auto-kill included).
    int TotalActiveTweens() const;
    /// Top-level tweens that are alive, not paused and not complete.
    int TotalPlayingTweens() const;
    bool IsTweening(std::uint64_t instanceId) const;

    /// Seeds the randomness of shake tweens made from now on.
    void SetRandomSeed(std::uint32_t seed) noexcept { m_seed = seed; }
    std::uint32_t NextRandomSeed() noexcept;

    // Used by the tween handles and factories.
    std::uint64_t Register(std::unique_ptr<detail::TweenCore> core);
    /// The live tween behind a handle (nested ones included), else nullptr.
    detail::TweenCore* Find(std::uint64_t handle) const noexcept;
    /// Hands a fresh top-level tween over to a sequence.
    std::unique_ptr<detail::TweenCore> Adopt(std::uint64_t handle);
    void Kill(detail::TweenCore& core, bool complete);
    void Complete(detail::TweenCore& core);
    void Goto(detail::TweenCore& core, double position, bool andPlay);
    void Restart(detail::TweenCore& core);
    void Warn(std::string_view text) const;
    void Verbose(std::string_view text) const;

private:
    friend class ProcessState<TweenManager>;
    class Reentry;
    TweenManager();
    static TweenManager& Storage();
    void Bind(Engine& engine);
    void Update();
    void Advance(detail::TweenCore& core, double time);
    void CompleteCore(detail::TweenCore& core, bool allowAutoKill);
    void KillQuietly(detail::TweenCore& core);
    void Compact();
    void Forget(const detail::TweenCore& core);
    template <typename Pred>
    int KillWhere(Pred&& pred, bool complete);

    std::vector<std::unique_ptr<detail::TweenCore>> m_tweens; ///< top-level, in creation order
    std::unordered_map<std::uint64_t, detail::TweenCore*> m_byHandle;
    std::weak_ptr<int> m_engineToken; ///< expires with the engine's frame hook
    TweenSettings m_settings;
    std::uint64_t m_nextHandle = 0; ///< never reset, so an old handle never reaches a newer tween
    int m_depth = 0;                ///< tween code on the stack: killed tweens are freed when it unwinds
    bool m_dirty = false;
    std::uint32_t m_seed = 1;
};

} // namespace engine
