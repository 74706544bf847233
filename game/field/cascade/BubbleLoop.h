#pragma once

#include "game/field/cascade/Chain.h"
#include "game/field/cascade/ChainPool.h"
#include "game/foundation/signals/Semaphore.h"

#include <vector>

namespace game {

/// One loop of a cascade: a completion signal made of concurrent strands, the default chain and
/// the extra chains effects start. It completes when every chain has ended. The loop manager holds
/// the one loop and reuses it for every loop. Main thread only.
class BubbleLoop final : public Semaphore {
public:
    BubbleLoop();
    BubbleLoop(const BubbleLoop&) = delete;
    BubbleLoop& operator=(const BubbleLoop&) = delete;

    /// Never pooled; reset with the loop.
    Chain& DefaultChain() noexcept { return *_defaultChain; }
    bool IsStarted() const noexcept { return _started; }
    void Start() noexcept { _started = true; }

    /// The default chain and every extra chain have ended; writing it is ignored.
    bool IsCompleted() const override;
    void OnCompleted(std::function<void()> continuation) override { _action.Add(std::move(continuation)); }

    /// Not started, the default chain reset, every extra chain back in the pool. Waiters still
    /// registered are woken: they find the loop reset and stop, as the cascade's routines do.
    void Reset();
    /// An extra chain, open and listed. Throws std::logic_error "Current Chain is Completed,Not
    /// support start a new chain" when `from` has ended.
    Chain& CreateChain(const Chain& from);
    /// Called when a chain ends: an extra chain leaves the list for the pool; once every chain has
    /// ended, the continuation runs and is forgotten. A chain that has not ended is ignored.
    void SyncChain(Chain& chain);

    int ExtraChainCount() const noexcept { return static_cast<int>(_extraChains.size()); }
    ChainPool& Pool() noexcept { return _chainPool; }

private:
    ChainPtr _defaultChain;
    std::vector<ChainPtr> _extraChains;
    ChainPool _chainPool;
    bool _started = false;
    detail::Continuations _action;
};

} // namespace game
