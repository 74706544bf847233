/*
 * Collects the outcome of a flood fill as a list of rings and keeps a small pool of result
 * objects. A search retrieves a result, starts a ring, then adds bubbles to it; additions before
 * the first ring are ignored. The counters decide whether the colour group bursts, and so whether
 * CleanUp trims the rings. The rings can then be taken out, or read as flat ids, before the result
 * is recycled.
 */
#include "game/field/board/RoundResult.h"

#include "engine/core/ProcessState.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/IHittable.h"

namespace game::Algorithm {

namespace {

std::vector<std::unique_ptr<RoundResult>>& Pool() {
    static engine::ProcessState<std::vector<std::unique_ptr<RoundResult>>> idle{"game::RoundResult::Pool"};
    return *idle;
}

bool Present(const BubbleComponent* bubble) noexcept { return bubble != nullptr && !bubble->IsDestroyed(); }

} // namespace

std::unique_ptr<RoundResult> RoundResult::Retrieve() {
    auto& idle = Pool();
    if (idle.empty()) {
        return std::make_unique<RoundResult>();
    }
    auto result = std::move(idle.back());
    idle.pop_back();
    return result;
}

void RoundResult::Recycle(std::unique_ptr<RoundResult> result) {
    if (!result) {
        return;
    }
    // Resetting before pooling frees the rings at once and lets Retrieve hand out a pooled result
    // without clearing it. With two results already idle, this one is destroyed on return.
    result->Reset();
    auto& idle = Pool();
    if (idle.size() < PoolSize) {
        idle.push_back(std::move(result));
    }
}

void RoundResult::StartRing() {
    if (_end == nullptr) {
        _first = std::make_unique<Node<ChainRing>>(ChainRing{});
        _end = _first.get();
    } else {
        // Append drops whatever follows the node it is called on, so _end must be the true last
        // node or rings would be lost.
        _end = _end->Append(ChainRing{});
    }
}

// The common gate of the bubble adders: they count and report a bubble only when this returns
// true, so a refused one leaves no trace in counters or recorder.
bool RoundResult::Link(BubbleComponent* bubble, int color, game::Eliminate kind) {
    ChainRing* ring = LastRing();
    if (!Present(bubble) || ring == nullptr) {
        return false;
    }
    ring->Link(bubble, color, kind);
    return true;
}

void RoundResult::AddColorBubble(int color, BubbleComponent* bubble) {
    if (Link(bubble, color, game::Eliminate::Color)) {
        ++_colorCount;
        hooks::Call(FieldServices::Get().RemoveBubble, bubble->ID);
    }
}

void RoundResult::AddEliminateBubble(int color, BubbleComponent* bubble, game::Eliminate kind) {
    if (Link(bubble, color, kind)) {
        // Colour bubbles must stay out of _eliminateCount, since a single count there already
        // makes Matches() true while colour needs three.
        if (kind == game::Eliminate::Color) {
            ++_colorCount;
        } else {
            ++_eliminateCount;
        }
        hooks::Call(FieldServices::Get().RemoveBubble, bubble->ID);
    }
}

void RoundResult::AddHitBroken(BubbleComponent* bubble) {
    if (Link(bubble, 0, game::Eliminate::SkillNotDeepBoom)) {
        ++_eliminateCount;
        hooks::Call(FieldServices::Get().RemoveBubble, bubble->ID);
    }
}

void RoundResult::AddNectarBubble(int color, BubbleComponent* bubble) {
    if (Link(bubble, color, game::Eliminate::PropNectar)) {
        ++_eliminateCount;
        hooks::Call(FieldServices::Get().RemoveBubble, bubble->ID);
    }
}

void RoundResult::AddLaserProp(BubbleComponent* bubble) {
    if (Link(bubble, 0, game::Eliminate::PropLaser)) {
        ++_eliminateCount;
        hooks::Call(FieldServices::Get().RemoveBubble, bubble->ID);
    }
}

void RoundResult::AddBombProp(BubbleComponent* bubble) {
    if (Link(bubble, 0, game::Eliminate::PropBomb)) {
        ++_eliminateCount;
        hooks::Call(FieldServices::Get().RemoveBubble, bubble->ID);
    }
}

// Uses Link's result for nothing: a dyed bubble joins the ring but is neither counted nor
// reported, and FlatBubbleIds skips it because of its kind.
void RoundResult::AddDyeingBubble(int color, BubbleComponent* bubble) { Link(bubble, color, game::Eliminate::None); }

void RoundResult::AddHittable(IHittable* hittable) {
    ChainRing* ring = LastRing();
    if (hittable != nullptr && ring != nullptr) {
        ring->LinkHittable(hittable);
    }
}

std::unique_ptr<Node<ChainRing>> RoundResult::TakeRings() noexcept {
    // _end points into the list being given away, so it is cleared first. Later additions are then
    // ignored until StartRing begins a new list.
    _end = nullptr;
    return std::move(_first);
}

void RoundResult::DropRingsAfterFirst() noexcept {
    if (_first) {
        _first->DropFollowers();
        // The old last ring may just have been freed, so _end moves back to the first one.
        _end = _first.get();
    }
}

void RoundResult::CleanFirstRing() noexcept {
    if (!_first || !_first->Value.BubbleNode) {
        return;
    }
    // The head bubble stays whatever its kind; only the nodes behind it are tested. With kinds
    // Color, Color, PropBomb, None, the list becomes Color, PropBomb.
    BubbleNode* keep = _first->Value.BubbleNode.get();
    while (keep->Next) {
        const game::Eliminate kind = keep->Next->Eliminate();
        if (kind == game::Eliminate::None || kind == game::Eliminate::Color) {
            // Unlinks the node without advancing, so the one that moves up is tested in the next
            // pass.
            keep->Next = std::move(keep->Next->Next);
        } else {
            keep = keep->Next.get();
        }
    }
}

void RoundResult::CleanUp() {
    // The count spans all rings: two colour bubbles in the first and one in the second keep
    // everything. Trimming leaves the counters as they were.
    if (_colorCount >= 3) {
        return;
    }
    DropRingsAfterFirst();
    CleanFirstRing();
}

void RoundResult::CleanWithHittable() {
    DropRingsAfterFirst();
    if (_first) {
        for (Node<IHittable*>* h = _first->Value.HittableNode.get(); h != nullptr; h = h->Next.get()) {
            // Checked right before each hit, because an earlier OnHit in this loop may have ended
            // a later attachment.
            if (IHittable::Alive(h->Value)) {
                h->Value->OnHit();
            }
        }
    }
    CleanFirstRing();
}

// The limit is exclusive: 2 reads rings 0 and 1, and 0 or less gives an empty list. Two ids from
// ring 0 and one from ring 1 append 0, 0, 1 to `indexes`, which is not cleared here, so it lines
// up with the returned ids only if passed in empty.
std::vector<int> RoundResult::FlatBubbleIds(int maxExcludeRound, std::vector<int>& indexes) const {
    std::vector<int> ids;
    int ringIndex = 0;
    for (const Node<ChainRing>* ring = _first.get(); ring != nullptr && ringIndex < maxExcludeRound;
         ring = ring->Next.get(), ++ringIndex) {
        for (const BubbleNode* n = ring->Value.BubbleNode.get(); n != nullptr; n = n->Next.get()) {
            if (n->Eliminate() != game::Eliminate::None && n->bubble != nullptr) {
                ids.push_back(n->bubble->ID);
                indexes.push_back(ringIndex);
            }
        }
    }
    return ids;
}

void RoundResult::Reset() noexcept {
    _eliminateCount = 0;
    _colorCount = 0;
    _end = nullptr;
    _first.reset();
}

} // namespace game::Algorithm
