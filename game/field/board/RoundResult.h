#pragma once

#include "game/field/board/Node.h"
#include "game/field/cascade/ChainRing.h"

#include <memory>
#include <vector>

namespace game::Algorithm {

/// What a flood fill found: explosion rings in the order the cascade bursts them, plus the
/// number of bubbles that burst by colour and by other kinds. Pooled: take one with Retrieve and
/// hand it back with Recycle.
class RoundResult {
public:
    /// The most idle results the pool keeps.
    static constexpr std::size_t PoolSize = 2;

    RoundResult() = default;
    RoundResult(const RoundResult&) = delete;
    RoundResult& operator=(const RoundResult&) = delete;

    static std::unique_ptr<RoundResult> Retrieve();
    /// Resets the result and keeps it for reuse when the pool has room.
    static void Recycle(std::unique_ptr<RoundResult> result);

    /// Appends a new empty ring.
    void StartRing();

    // Every Add that links a bubble ignores a null or gone bubble; the counting ones report the
    // bubble's cell to the new-player move recorder. They add to the last ring.
    void AddColorBubble(int color, BubbleComponent* bubble);
    void AddEliminateBubble(int color, BubbleComponent* bubble, game::Eliminate kind);
    /// Linked as SkillNotDeepBoom.
    void AddHitBroken(BubbleComponent* bubble);
    void AddNectarBubble(int color, BubbleComponent* bubble);
    void AddLaserProp(BubbleComponent* bubble);
    void AddBombProp(BubbleComponent* bubble);
    /// Linked with kind 0; counts nothing.
    void AddDyeingBubble(int color, BubbleComponent* bubble);
    /// Ignored for nullptr or when there is no ring.
    void AddHittable(IHittable* hittable);

    int GetEliminateCount() const noexcept { return _eliminateCount; }
    int GetColorCount() const noexcept { return _colorCount; }
    /// Something bursts: a non-colour kind, or a colour group of three.
    bool Matches() const noexcept { return _eliminateCount > 0 || _colorCount >= 3; }
    bool EraseColor() const noexcept { return _colorCount >= 3; }
    int GetBubbleCount() const noexcept { return _colorCount >= 3 ? _colorCount : 0; }

    /// The first ring node; the rings follow through Next.
    Node<ChainRing>* LoopGroups() const noexcept { return _first.get(); }
    /// Hands the rings over (to a cascade transaction); the result keeps its counters.
    std::unique_ptr<Node<ChainRing>> TakeRings() noexcept;
    int RingCount() const noexcept { return _first ? _first->Count() : 0; }

    /// Without a colour group of three: keeps only the first ring and, behind its head, only the
    /// bubbles of kinds other than 0 and Color.
    void CleanUp();
    /// Keeps only the first ring, hits its attachments in list order, then cleans it as CleanUp.
    void CleanWithHittable();
    /// Ids of the bubbles of non-zero kind in the first `maxExcludeRound` rings, ring by ring;
    /// each one's ring index is appended to `indexes`.
    std::vector<int> FlatBubbleIds(int maxExcludeRound, std::vector<int>& indexes) const;
    /// Both counters 0, no rings.
    void Reset() noexcept;

private:
    /// The last ring, or nullptr before the first StartRing.
    ChainRing* LastRing() noexcept { return _end != nullptr ? &_end->Value : nullptr; }
    bool Link(BubbleComponent* bubble, int color, game::Eliminate kind);
    void DropRingsAfterFirst() noexcept;
    void CleanFirstRing() noexcept;

    int _eliminateCount = 0;
    int _colorCount = 0;
    std::unique_ptr<Node<ChainRing>> _first;
    Node<ChainRing>* _end = nullptr;
};

} // namespace game::Algorithm
