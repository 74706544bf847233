#pragma once

#include "engine/core/ProcessState.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/foundation/signals/Semaphore.h"

#include <memory>

namespace game {

class BubbleLoop;

/// One strand of a cascade loop: a completion signal that completes when the strand ends, with the
/// transaction it steps. The loop's default chain is stepped by the level play's loop routine;
/// extra chains step themselves (ExecuteTransaction). Main thread only.
class Chain final : public Semaphore {
public:
    /// A chain of the loop, open, with an empty transaction and the next process-wide ChainId.
    Chain(BubbleLoop& loop, bool isDefault);

    const int ChainId;
    const bool IsDefault;

    BubbleLoop& ParentLoop() const noexcept { return *_loop; }
    LoopTransaction& Transaction() noexcept { return _transaction; }
    const LoopTransaction& Transaction() const noexcept { return _transaction; }

    /// Whether the chain has ended; writing it is ignored.
    bool IsCompleted() const override { return _completed; }
    void OnCompleted(std::function<void()> continuation) override { _action.Add(std::move(continuation)); }

    /// Opens the chain again.
    void Begin() noexcept { _completed = false; }
    /// Ends the chain: runs its continuation and forgets it, then reports to its loop.
    void End();
    /// Open, with an empty transaction. Waiters still registered are woken: they find the chain
    /// reset and stop, as the cascade's routines do.
    void Reset();
    /// An extra chain of the same loop, open. Throws std::logic_error "Current Chain is
    /// Completed,Not support start a new chain" when this chain has ended.
    Chain& StartNewChain();
    bool HasNext() const noexcept { return _transaction.HasNext(); }
    /// Starts the chain's own stepping routine; with `autoCompleted` the chain ends when its
    /// transaction has nothing left.
    void ExecuteTransaction(bool autoCompleted);

    /// Changes with every Reset: a routine stepping the chain stops once it changed, since the
    /// chain may be serving another strand by then.
    int ResetSerial() const noexcept { return _resetSerial; }

    /// The number the next chain takes.
    static int NextChainId() noexcept { return s_chainId + 1; }

private:
    static inline engine::ProcessState<int> s_chainId{"game::Chain::s_chainId", -1};

    BubbleLoop* _loop;
    LoopTransaction _transaction;
    bool _completed = false;
    int _resetSerial = 0;
    detail::Continuations _action;
};

using ChainPtr = std::shared_ptr<Chain>;

} // namespace game
