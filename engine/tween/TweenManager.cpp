/*
 * Keeps the top-level tweens, steps them once per engine frame and lets handles reach them.
 * Killing only sets a flag: the methods that run tween code hold a Reentry, and the outermost one
 * to end frees the dead tweens through Compact. Adopt moves a tween into a sequence but leaves its
 * handle in m_byHandle, so Find still reaches it, while Kill, Complete, Goto and Restart refuse a
 * nested tween.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>
#include <string>

namespace engine {

/// Freeing a killed tween waits until no tween code is on the stack, so a kill from inside any
/// callback is safe.
class TweenManager::Reentry {
public:
    explicit Reentry(TweenManager& manager) : m_manager(manager) { ++m_manager.m_depth; }
    ~Reentry() {
        if (--m_manager.m_depth == 0 && m_manager.m_dirty) {
            m_manager.Compact();
        }
    }
    Reentry(const Reentry&) = delete;
    Reentry& operator=(const Reentry&) = delete;

private:
    TweenManager& m_manager;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Storage() {
    static ProcessState<TweenManager> manager{"engine::TweenManager::Storage"};
    return *manager;
}

TweenManager& TweenManager::Instance() {
    Engine& engine = Engine::Current();
    TweenManager& manager = Storage();
    if (manager.m_engineToken.expired()) {
        manager.Bind(engine);
    }
    return manager;
}

TweenManager* TweenManager::TryInstance() noexcept {
    TweenManager& manager = Storage();
    return Engine::HasCurrent() && !manager.m_engineToken.expired() ? &manager : nullptr;
}

void TweenManager::Bind(Engine& engine) {
    m_tweens.clear();
    m_byHandle.clear();
    m_settings = {};
    m_depth = 0;
    m_dirty = false;
    // The hook holds the only lasting strong reference, so the weak m_engineToken expires once the
    // engine drops the hook, and Instance then knows to bind again.
    auto token = std::make_shared<int>(0);
    m_engineToken = token;
    engine.AddFrameHook(FramePhase::Update, [this, token] { Update(); });
}

void TweenManager::Init(bool recycleAllByDefault, bool useSafeMode, LogBehaviour logBehaviour) {
    m_settings.recycleAllByDefault = recycleAllByDefault;
    m_settings.useSafeMode = useSafeMode;
    m_settings.logBehaviour = logBehaviour;
}

// Unsigned arithmetic wraps, so any seed is valid and the same seed repeats the same series: 1
// gives 2654435762, then 2 gives 1013904227.
std::uint32_t TweenManager::NextRandomSeed() noexcept { return m_seed++ * 2654435761u + 1; }

std::uint64_t TweenManager::Register(std::unique_ptr<detail::TweenCore> core) {
    core->handle = ++m_nextHandle;
    core->createdFrame = Engine::Current().Frame().frameCount;
    // The settings overwrite whatever auto-kill and ease the new tween carried, so its own choices
    // have to be set after this call; a sequence keeps its linear ease.
    core->autoKill = m_settings.defaultAutoKill;
    if (!core->isSequence) {
        core->ease = m_settings.defaultEase == Ease::Unset ? Ease::OutQuad : m_settings.defaultEase;
    }
    m_byHandle.emplace(core->handle, core.get());
    m_tweens.push_back(std::move(core));
    return m_nextHandle;
}

detail::TweenCore* TweenManager::Find(std::uint64_t handle) const noexcept {
    auto it = m_byHandle.find(handle);
    // A killed tween stays in the map until it is freed; the Dead test hides it until then.
    if (it == m_byHandle.end() || it->second->Dead()) {
        return nullptr;
    }
    return it->second;
}

std::unique_ptr<detail::TweenCore> TweenManager::Adopt(std::uint64_t handle) {
    for (auto& slot : m_tweens) {
        if (slot && slot->handle == handle) {
            // The slot stays behind as a null until Compact removes it, which waits while tween
            // code runs so that Update's index does not shift under it. The tween itself does not
            // move in memory, so its map entry stays right.
            auto core = std::move(slot);
            m_dirty = true;
            if (m_depth == 0) {
                Compact();
            }
            return core;
        }
    }
    return nullptr;
}

void TweenManager::Update() {
    const FrameTime& frame = Engine::Current().Frame();
    Reentry reentry(*this);
    // Tweens made during the pass are appended; their creation frame keeps them out of it.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // Callbacks can append tweens and move the vector's storage, so the loop uses an index and
        // a plain pointer to the tween, which Compact does not free while the Reentry lives.
        detail::TweenCore* core = m_tweens[i].get();
        if (core == nullptr || core->Dead() || core->paused || core->complete ||
            core->createdFrame == frame.frameCount) {
            continue;
        }
        double delta = (core->independentUpdate ? frame.unscaledDeltaTime : frame.deltaTime) * core->timeScale;
        if (delta <= 0) {
            continue; // a time scale of 0 holds scaled tweens where they are
        }
        Advance(*core, core->fullTime + delta);
    }
}

void TweenManager::Advance(detail::TweenCore& core, double time) {
    if (core.AdvanceTo(time) == detail::TweenCore::Status::TargetLost) {
        KillQuietly(core);
    } else if (!core.Dead() && core.complete && core.autoKill && core.parent == nullptr) {
        Kill(core, false);
    }
}

void TweenManager::CompleteCore(detail::TweenCore& core, bool allowAutoKill) {
    if (core.Dead() || core.complete) {
        return;
    }
    if (core.loops < 0) {
        // Without a finite count, LoopsSpan stays infinite and the infinite time below has no end
        // to be cut to. With 2 loops done, the count becomes 3.
        core.loops = core.completedLoops + 1; // an endless tween completes at the end of its current loop
    }
    if (core.AdvanceTo(std::numeric_limits<double>::infinity()) == detail::TweenCore::Status::TargetLost) {
        KillQuietly(core);
        return;
    }
    // AdvanceTo stored the infinite time it was given; later steps add to fullTime, so it needs
    // the real end.
    core.fullTime = core.Span();
    if (allowAutoKill && !core.Dead() && core.complete && core.autoKill) {
        Kill(core, false);
    }
}

void TweenManager::Complete(detail::TweenCore& core) {
    if (core.parent != nullptr) {
        Warn("A tween inside a sequence cannot be completed on its own; complete the sequence.");
        return;
    }
    Reentry reentry(*this);
    CompleteCore(core, true);
}

void TweenManager::Kill(detail::TweenCore& core, bool complete) {
    if (core.Dead()) {
        return;
    }
    if (core.parent != nullptr) {
        Warn("A tween inside a sequence cannot be killed on its own; kill the sequence.");
        return;
    }
    Reentry reentry(*this);
    if (complete) {
        CompleteCore(core, false);
        // The callbacks of the completion may have killed the tween already; going on could fire
        // onKill twice.
        if (core.Dead()) {
            return;
        }
    }
    // Marked before onKill runs, so a Kill from inside that callback returns at the Dead test.
    core.killed = true;
    m_dirty = true;
    core.FireKill();
}

// Skips onKill and frees nothing itself; its callers run under a Reentry that does the freeing.
void TweenManager::KillQuietly(detail::TweenCore& core) {
    if (!core.killed) {
        Verbose("A tween stopped because its target was destroyed.");
    }
    core.killed = true;
    m_dirty = true;
}

void TweenManager::Goto(detail::TweenCore& core, double position, bool andPlay) {
    if (core.parent != nullptr) {
        Warn("A tween inside a sequence cannot be moved on its own; move the sequence.");
        return;
    }
    Reentry reentry(*this);
    core.paused = !andPlay;
    // position does not count the delay: with a delay of 1, position 2 advances to time 3, and
    // negative values go to the start of the first loop.
    Advance(core, core.delay + std::max(0.0, position));
}

void TweenManager::Restart(detail::TweenCore& core) {
    if (core.parent != nullptr) {
        Warn("A tween inside a sequence cannot be restarted on its own; restart the sequence.");
        return;
    }
    Reentry reentry(*this);
    // Rewind sets fullTime to 0 and clears complete, so Update picks the tween up again and its
    // delay runs once more.
    core.Rewind();
    core.paused = false;
}

template <typename Pred>
int TweenManager::KillWhere(Pred&& pred, bool complete) {
    Reentry reentry(*this);
    // Kill callbacks may add or end tweens, so the matches are collected as handles first and
    // looked up again one by one. A tween that an earlier callback ended is not found and not
    // counted.
    std::vector<std::uint64_t> handles;
    for (auto& core : m_tweens) {
        if (core && !core->Dead() && pred(*core)) {
            handles.push_back(core->handle);
        }
    }
    int count = 0;
    for (auto handle : handles) {
        if (detail::TweenCore* core = Find(handle)) {
            Kill(*core, complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    // An empty id equals any other empty id, so without this test it would match the tweens whose
    // id is empty.
    if (std::holds_alternative<std::monostate>(id)) {
        return 0;
    }
    return KillWhere([&id](const detail::TweenCore& core) { return core.id == id; }, complete);
}

int TweenManager::KillTarget(std::uint64_t instanceId, bool complete) {
    // 0 stands for no target and would match every tween without one.
    if (instanceId == 0) {
        return 0;
    }
    return KillWhere([instanceId](const detail::TweenCore& core) { return core.targetId == instanceId; }, complete);
}

int TweenManager::CompleteAll() {
    Reentry reentry(*this);
    std::vector<std::uint64_t> handles;
    for (auto& core : m_tweens) {
        if (core && !core->Dead() && !core->complete) {
            handles.push_back(core->handle);
        }
    }
    int count = 0;
    for (auto handle : handles) {
        if (detail::TweenCore* core = Find(handle); core && !core->complete) {
            CompleteCore(*core, true);
            ++count;
        }
    }
    return count;
}

// Runs no callbacks and frees nothing, so no Reentry is needed. Pausing a sequence also holds its
// children, which advance only through it.
int TweenManager::PauseAll() {
    int count = 0;
    for (auto& core : m_tweens) {
        if (core && !core->Dead() && !core->paused) {
            core->paused = true;
            ++count;
        }
    }
    return count;
}

int TweenManager::PlayAll() {
    int count = 0;
    for (auto& core : m_tweens) {
        if (core && !core->Dead() && core->paused) {
            core->paused = false;
            ++count;
        }
    }
    return count;
}

int TweenManager::TotalActiveTweens() const {
    return static_cast<int>(
        std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& core) { return core && !core->Dead(); }));
}

int TweenManager::TotalPlayingTweens() const {
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& core) {
        return core && !core->Dead() && !core->paused && !core->complete;
    }));
}

bool TweenManager::IsTweening(std::uint64_t instanceId) const {
    return instanceId != 0 && std::any_of(m_tweens.begin(), m_tweens.end(), [instanceId](const auto& core) {
               return core && !core->Dead() && !core->paused && !core->complete && core->targetId == instanceId;
           });
}

void TweenManager::Compact() {
    // Cleared first, so a kill made while the dead tweens are being freed can set it again.
    m_dirty = false;
    std::vector<std::unique_ptr<detail::TweenCore>> dead;
    auto kept = std::remove_if(m_tweens.begin(), m_tweens.end(), [&dead](std::unique_ptr<detail::TweenCore>& core) {
        if (!core) {
            return true; // adopted by a sequence
        }
        if (core->killed) {
            dead.push_back(std::move(core));
            return true;
        }
        return false;
    });
    m_tweens.erase(kept, m_tweens.end());
    for (auto& core : dead) {
        Forget(*core);
    }
    // `dead` frees the tweens here; their callbacks may own objects whose destructors make new tweens.
}

// Children have map entries of their own, which would dangle once the sequence frees them; nested
// sequences are followed all the way down.
void TweenManager::Forget(const detail::TweenCore& core) {
    m_byHandle.erase(core.handle);
    if (core.isSequence) {
        static_cast<const detail::SequenceCore&>(core).ForEachChild(
            [this](const detail::TweenCore& child) { Forget(child); });
    }
}

void TweenManager::Warn(std::string_view text) const {
    if (m_settings.logBehaviour != LogBehaviour::ErrorsOnly) {
        Console::LogWarning(text);
    }
}

void TweenManager::Verbose(std::string_view text) const {
    if (m_settings.logBehaviour == LogBehaviour::Verbose) {
        Console::Log(text);
    }
}

} // namespace engine
