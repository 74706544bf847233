#pragma once

// The operators of the furnace, the mud bottle and the silo: each is made new for every bubble
// (FollowOperators::Create) and keeps no state. Without a level play they do nothing.

#include "game/effects/follow/IFollowOperator.h"
#include "game/field/board/CellList.h"

namespace game {

/// FURNACE: its six neighbours burst at once on an extra chain, which is stepped to its end at
/// the exploding chain's next step (so their own follow events still run).
class FurnaceFollowOperator final : public IFollowOperator {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// MUD_BOTTLE: at the next step its plain-coloured neighbours get mud.
class MudBottleFollowOperator final : public IFollowOperator {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// SILO: up to three cells along each diagonal burst at once; its effect shows 0.7 s.
class SiloFollowOperator final : public IFollowOperator {
public:
    static constexpr int Reach = 3;
    static constexpr float EffectSeconds = 0.7f; ///< real time

    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
    /// The diagonal cells from `id`: TopLeft, TopRight, BottomLeft, BottomRight, each up to Reach
    /// steps, stopping at the field's edge.
    static CellArray<12> DiagonalCells(int id);
};

} // namespace game
