#pragma once

#include "game/field/rounds/IRoundDispatcher.h"
#include "game/field/rounds/RoundLifecycle.h"
#include "game/foundation/signals/Semaphore.h"

#include <list>
#include <memory>
#include <unordered_map>

namespace game {

class GlobalRoundEffectDispatcher;
class GlobalRoundReadyDispatcher;

/// The round stages of the shots: features register dispatchers per stage, and entering a stage
/// runs them all and answers a signal that completes when every one of theirs has. The one
/// instance lives for the process and holds the two built-in dispatchers (the ready-stage hit and
/// the post-effect play). Main thread only.
class RoundManager {
public:
    /// Created at first use, never replaced.
    static RoundManager& Instance();

    /// Appends the dispatcher to the stage's list and hands it its node. nullptr is ignored.
    void RegisterRoundDispatcher(RoundLifecycle stage, IRoundDispatcher* dispatcher);
    /// Takes out the dispatcher's stored node when it lies in that stage's list; anything else
    /// (never registered, another stage, already taken out) does nothing. The dispatcher keeps its node.
    void UnregisterRoundDispatcher(RoundLifecycle stage, IRoundDispatcher* dispatcher);
    /// Enters a stage: sets CurrentCycle, runs every dispatcher registered for it in order, and
    /// answers a signal that completes once all of their signals have (the shared completed one
    /// when the stage has none). Dispatchers may register and unregister meanwhile: the entry runs
    /// the list as it was. One that raises is logged and counted as done.
    SemaphorePtr SyncRoundState(RoundLifecycle stage);
    /// False once this round has started as many weighted attacks as the registry allows;
    /// otherwise counts one and answers true.
    bool StartAttack();
    /// A new round (StartRound) starts the weighted-attack count again.
    void OnSyncRoundLifecycle(RoundLifecycle stage);

    /// Removes every registration of a dispatcher that is going away. Safe from destructors that
    /// run at exit.
    static void Forget(const IRoundDispatcher* dispatcher) noexcept;

    /// Dispatchers registered for a stage, in order (for diagnostics and tests).
    int DispatcherCount(RoundLifecycle stage) const;
    int AttackByWeightCount() const noexcept { return _attackByWeightCount; }

    GlobalRoundReadyDispatcher& ReadyDispatcher() noexcept { return *m_ready; }
    GlobalRoundEffectDispatcher& EffectDispatcher() noexcept { return *m_effect; }

    /// The stage entered last; 0 before the first.
    RoundLifecycle CurrentCycle = static_cast<RoundLifecycle>(0);

private:
    using List = std::list<RoundDispatcherNode>;

    RoundManager();
    ~RoundManager() = delete; // lives for the process
    void RemoveAll(const IRoundDispatcher* dispatcher) noexcept;

    std::unordered_map<RoundLifecycle, List> _dispatchers;
    int _attackByWeightCount = 0;
    std::unique_ptr<GlobalRoundReadyDispatcher> m_ready;
    std::unique_ptr<GlobalRoundEffectDispatcher> m_effect;
};

} // namespace game
