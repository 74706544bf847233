#pragma once

#include "game/effects/follow/IFollowOperator.h"

namespace game {

/// BULLET_NUM: one bullet more (its sign "+1") or fewer ("-1") for the level, never below 0; the
/// shooter shows the new count. Acts at once.
class BulletNumFollowOperator final : public SharedFollowOperator<BulletNumFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// GOLD_NUM: one of the player's gold coins more or fewer, never below 0, stored with the profile.
/// Acts at once.
class GoldNumFollowOperator final : public SharedFollowOperator<GoldNumFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

/// BIG_COIN_EDGE: at the chain's next step the big coin's main piece bursts (no colour,
/// SkillNotDeepBoom), which ends the coin level. Several edges queue several commits; only the
/// first finds the main piece hanging.
class BigCoinEdgeFollowOperator final : public SharedFollowOperator<BigCoinEdgeFollowOperator> {
public:
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
};

} // namespace game
