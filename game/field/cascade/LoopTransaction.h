#pragma once

#include "game/field/board/Node.h"
#include "game/field/cascade/ChainRing.h"
#include "game/field/cascade/Eliminate.h"
#include "game/field/cascade/FollowEvent.h"

#include <memory>

namespace game {

class BubbleComponent;
class Chain;

/// One strand's share of a cascade: the explosion rings still to burst on the strand, in order,
/// and the follow-up effects earlier bursts asked for. The strand's routine steps it; every burst
/// of a cascade goes through CommitBoom, which keeps the once-per-loop rule. Main thread only.
class LoopTransaction {
public:
    using Rings = std::unique_ptr<Algorithm::Node<Algorithm::ChainRing>>;

    explicit LoopTransaction(Chain& chain) noexcept : _chain(&chain) {}
    LoopTransaction(const LoopTransaction&) = delete;
    LoopTransaction& operator=(const LoopTransaction&) = delete;

    /// No rings, no follow-up effects, TurnInRound 0.
    void Reset() noexcept;
    /// A follow-up effect or a ring is pending.
    bool HasNext() const noexcept { return !FollowEvent.Empty() || _node != nullptr; }
    /// The rings queued.
    int GetRingTurns() const noexcept { return _node ? _node->Count() : 0; }

    /// Ring i of `rings` joins the queued ring i (its hittable attachments are dropped); the rings
    /// past the queue's end are appended as they are. A null list is ignored.
    void MergeChainNode(Rings rings);
    /// Bursts a bubble now on this strand, once per loop for the kinds whose entry says so; its
    /// follow-up effect runs at the end of the next Next(). Throws std::logic_error "Chain is
    /// Completed,may you want to start a new chain before it is end." when the chain has ended.
    void CommitBoom(BubbleComponent* bubble, int color, Eliminate kind);
    /// Bursts a bubble and moves what it sets off (its follow-up effect and `rings`) to a new
    /// strand, which then runs on its own and ends by itself. Throws std::logic_error "Chain is
    /// completed,may you want to start a new chain?" when the chain has ended.
    void LoopBoomMayNewChain(BubbleComponent* bubble, int color, Eliminate kind, Rings rings = nullptr);

    /// One step: TurnInRound + 1, then Next() up to `count` times while something is pending.
    void DoNextWithTimes(int count);
    /// Bursts the next ring (its bubbles, then its hittable attachments), then runs the follow-up
    /// effects that were pending before the call; new ones wait for the next call.
    void Next();

    /// The strand that owns the transaction.
    Chain& BelowChain() const noexcept { return *_chain; }

    /// Follow-up effects for the end of the next Next().
    game::FollowEvent FollowEvent;
    /// Steps taken since the last reset; handed on to each bursting bubble.
    int TurnInRound = 0;

private:
    /// The burst of CommitBoom, answering the follow-up effect instead of queueing it.
    game::FollowEvent HandleBubble(BubbleComponent* bubble, int color, Eliminate kind);

    Rings _node;
    Chain* _chain;
};

} // namespace game
