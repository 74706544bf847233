/*
 * Drains one strand's work step by step: a linked list of rings plus a batch of follow-up effects.
 * Next() takes the front ring and the pending effects and bursts the ring through CommitBoom,
 * while effects those bursts ask for collect in FollowEvent for a later step. LoopBoomMayNewChain
 * bursts in the same way but hands the results to a fresh strand. Both reach BoomManager through
 * HandleBubble, which drops dead bubbles and repeats.
 */
#include "game/field/cascade/LoopTransaction.h"

#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/IHittable.h"
#include "game/field/cascade/BoomManager.h"
#include "game/field/cascade/BubbleNode.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/board/BubbleColor.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

using Algorithm::BubbleNode;
using Algorithm::ChainRing;
using Algorithm::Node;

void LoopTransaction::Reset() noexcept {
    TurnInRound = 0;
    _node.reset();
    FollowEvent = {};
}

void LoopTransaction::MergeChainNode(Rings rings) {
    if (!rings) {
        return;
    }
    if (!_node) {
        _node = std::move(rings);
        return;
    }
    Node<ChainRing>* queued = _node.get();
    while (rings) {
        // Detached first, so that replacing `rings` below frees just the spent ring. With two
        // rings queued and three arriving, rings 0 and 1 merge and ring 2 is appended whole.
        Rings rest = std::move(rings->Next);
        // The new ring's hittables go with it: only its bubbles join the queued ring.
        queued->Value.Merge(std::move(rings->Value.BubbleNode));
        if (queued->Next == nullptr) {
            // The new list is longer: its remaining rings keep their hittables.
            queued->Next = std::move(rest);
            return;
        }
        queued = queued->Next.get();
        rings = std::move(rest);
    }
}

void LoopTransaction::CommitBoom(BubbleComponent* bubble, int color, Eliminate kind) {
    if (_chain->IsCompleted()) {
        throw std::logic_error("Chain is Completed,may you want to start a new chain before it is end.");
    }
    if (game::FollowEvent follow = HandleBubble(bubble, color, kind)) {
        FollowEvent += follow;
    }
}

game::FollowEvent LoopTransaction::HandleBubble(BubbleComponent* bubble, int color, Eliminate kind) {
    if (bubble == nullptr || bubble->IsDestroyed()) {
        return {};
    }
    LoopManager& loop = LoopManager::Instance();
    const BoomManager::EliminateRegistry* entry = nullptr;
    if (kind == Eliminate::None) {
        // A paint contact dyes only a paint bubble, and only with a colour.
        if (color == 0 || bubble->ColorType != BubbleColor::PAINT) {
            return {};
        }
    } else {
        entry = &BoomManager::GetManifest(kind);
        if (entry->OnceInLoop && loop.Ignored(bubble->ID)) {
            return {};
        }
    }
    // A kind that never reads the mark still sets it, so a later once-per-loop kind skips this ID.
    loop.Ignore(bubble->ID);
    return BoomManager::Boom(_chain, entry, bubble, kind, color);
}

void LoopTransaction::LoopBoomMayNewChain(BubbleComponent* bubble, int color, Eliminate kind, Rings rings) {
    if (_chain->IsCompleted()) {
        throw std::logic_error("Chain is completed,may you want to start a new chain?");
    }
    game::FollowEvent follow = HandleBubble(bubble, color, kind);
    // With nothing set off, no strand is started. Otherwise both parts must be queued before
    // ExecuteTransaction runs the strand.
    if (!follow && !rings) {
        return;
    }
    Chain& strand = _chain->StartNewChain();
    strand.Transaction().FollowEvent += follow;
    strand.Transaction().MergeChainNode(std::move(rings));
    strand.ExecuteTransaction(true);
}

void LoopTransaction::DoNextWithTimes(int count) {
    ++TurnInRound;
    // The first step runs whatever `count` and HasNext() say; a count of 3 allows two more, and
    // TurnInRound still rises by one.
    Next();
    for (int run = 1; run < count && HasNext(); ++run) {
        Next();
    }
}

void LoopTransaction::Next() {
    // Taken first: what this call's bursts ask for runs in the next call.
    game::FollowEvent pending = std::move(FollowEvent);
    FollowEvent = {};
    if (_node) {
        // The ring leaves the queue before it bursts, so rings merged meanwhile join the ones
        // still waiting, not the one being walked.
        Rings ring = std::move(_node);
        _node = std::move(ring->Next);
        for (BubbleNode* node = ring->Value.BubbleNode.get(); node != nullptr; node = node->Next.get()) {
            CommitBoom(node->Bubble(), node->Color(), node->Eliminate());
        }
        for (Node<IHittable*>* hit = ring->Value.HittableNode.get(); hit != nullptr; hit = hit->Next.get()) {
            if (IHittable::Alive(hit->Value)) {
                hit->Value->OnHit();
            }
        }
    }
    pending.Invoke(*this);
}

} // namespace game
