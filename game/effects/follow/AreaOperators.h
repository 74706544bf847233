#pragma once

// The operators of the bubbles that act on the field around them when they burst, without holding
// a skill: each is one shared instance, picked by FollowOperators::Create from the bubble's colour.
// Seven answer a follow event, so their effect lands at the next step of the chain that burst
// them; the ice ball and the bound charge act on the shooter at once and answer none. Without a
// level play every one of them answers none. Main thread only.

#include "engine/scene/Object.h"
#include "game/effects/follow/IFollowOperator.h"
#include "game/foundation/board/BubbleColor.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BubbleTable;
class LoopTransaction;

namespace play {
class Session;
}

/// BOOM: its six neighbours burst at the next step (only when the bomb hung when it burst).
class BoomFollowOperator final : public SharedFollowOperator<BoomFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// HLASER: the eleven slots of its row burst at the next step.
class HLaserOperator final : public SharedFollowOperator<HLaserOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// RIPPLE: shakes the screen at once; at the next step the plain bubbles within two cells take the
/// colour of the shooter's next bullet, when that is a plain colour.
class RippleFollowOperator final : public SharedFollowOperator<RippleFollowOperator> {
public:
    static constexpr float EffectSeconds = 0.6f;
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// FREEZING: its six neighbours get ice at the next step, each with the freezing effect a while.
class FreezingFollowOperator final : public SharedFollowOperator<FreezingFollowOperator> {
public:
    static constexpr float EffectSeconds = 0.8f;
    /// Logged (not raised) when the freezing effect has no pooled object: the bubbles still freeze.
    static constexpr const char* NoEffectError = "未配置Freezing的技能";
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// STATIC_ELECTRICITY: its neighbours, in ring order, get a charged static-electricity decorator.
class StaticElectricFollowOperator final : public SharedFollowOperator<StaticElectricFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// TIMEBOMB: every cell within two steps bursts at the next step. When the bomb goes off is the
/// time-bomb bubble's affair.
class TimeBombFollowOperator final : public SharedFollowOperator<TimeBombFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
    /// Bursts the cells within two steps of `id` on the transaction.
    static void BombBoom(LoopTransaction& results, int id);
};

/// HORIZONTAL_WIND: at the next step the outermost bubble on each side of its row falls and the
/// rest of that side slides out against the wall, keeping its order.
class HorizontalWindOperator final : public SharedFollowOperator<HorizontalWindOperator> {
public:
    static constexpr float MoveSeconds = 0.3f;
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;

    /// The blow itself, for the wind's cell id; nothing without a level play.
    static void BlowBubbles(int bubbleId);
    /// Adds the bubble of the cell to the list; true when there was one.
    static bool CheckDropBubbles(std::vector<BubbleComponent*>& blownBubbles, const BubbleTable& table, int row,
                                 int column);
    static void DropBubbles(play::Session& session, std::vector<BubbleComponent*>& blownBubbles);
    /// Moves the bubble `shiftSlot` cells along its row (negative: left) at once in the field; its
    /// object follows in MoveSeconds.
    static void MoveTo(BubbleComponent& bubble, BubbleTable& table, int shiftSlot);
};

/// ICE_BALL: the shooter cannot swap bullets for the next four; an ice line flies to the shooter.
class IceFollowOperator final : public SharedFollowOperator<IceFollowOperator> {
public:
    static constexpr int LockedBullets = 4;
    static constexpr float LineSeconds = 0.15f;
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;

private:
    engine::Handle<engine::SceneObject> _hitEffect; ///< the last hit effect shown at the shooter
};

/// BOUND_CHARGE: the shooter's aim range is narrowed for the next four bullets; a charge line
/// flies to the shooter.
class BoundChargeFollowOperator final : public SharedFollowOperator<BoundChargeFollowOperator> {
public:
    static constexpr int NarrowedBullets = 4;
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

} // namespace game
