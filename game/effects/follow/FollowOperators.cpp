/*
 * Decides which burst behaviours a bubble carries and hooks them onto it. Attach gathers one
 * operator for the colour and up to three more for what the bubble wears, and passes each through
 * Subscribe, which wraps it in a delegate that forwards the burst's chain and component to
 * DoFollowAction. Shared instances and per-bubble objects travel as the same pointer type, so the
 * rest of the code need not tell them apart.
 */
#include "game/effects/follow/FollowOperators.h"

#include "game/effects/EffectsContext.h"
#include "game/effects/follow/AreaOperators.h"
#include "game/effects/follow/ArrowOperators.h"
#include "game/effects/follow/CounterOperators.h"
#include "game/effects/follow/FieldBlastOperators.h"
#include "game/effects/follow/FirePowerFollowOperator.h"
#include "game/effects/follow/JumpBombFollowOperator.h"
#include "game/effects/follow/LightningChainOperator.h"
#include "game/effects/follow/MeteorFollowOperator.h"
#include "game/effects/follow/RoundWindFollowOperator.h"
#include "game/effects/follow/ThreeShootFollowOperator.h"
#include "game/field/bubbles/BubbleComponent.h"

namespace game {

namespace {

/// The operators of what a bubble carries, one per bubble. The fire power's decorator object comes
/// from the play's pools, so without them there is none.
std::shared_ptr<IFollowOperator> FirePowerOperator(BubbleComponent& bubble) {
    if (EffectsContext::PoolManager() == nullptr) {
        return nullptr;
    }
    return std::make_shared<FirePowerFollowOperator>(bubble);
}
std::shared_ptr<IFollowOperator> MeteorOperator(BubbleComponent& bubble) {
    return std::make_shared<MeteorFollowOperator>(bubble);
}
// The bubble is unused because a MeshFollowOperator is built without one; it is handed the
// component when the burst runs.
std::shared_ptr<IFollowOperator> MeshOperator(BubbleComponent& /*bubble*/) {
    return std::make_shared<MeshFollowOperator>();
}

void Subscribe(BubbleComponent& bubble, std::shared_ptr<IFollowOperator> follow) {
    // A null operator is the normal answer for a colour without a skill, so Attach can pass every
    // result on unchecked.
    if (follow == nullptr) {
        return;
    }
    // The delegate's lambda owns a share of the operator. For a per-bubble operator it is the only
    // owner once Attach returns, so the operator lives as long as the delegate is kept.
    bubble.AddFollowOperator(
        FollowOperatorDelegate::From([follow = std::move(follow)](Chain* chain, BubbleComponent* component) {
            return follow->DoFollowAction(chain, component);
        }));
}

} // namespace

std::shared_ptr<IFollowOperator> FollowOperators::Create(BubbleComponent& component) {
    switch (component.ColorType) {
    // The colours answered with Instance() share one object across bubbles. An operator that keeps
    // anything about a particular burst belongs with the make_shared cases below, or two bubbles
    // would overwrite each other's state.
    case BubbleColor::BOOM: return BoomFollowOperator::Instance();
    case BubbleColor::HLASER: return HLaserOperator::Instance();
    case BubbleColor::RIPPLE: return RippleFollowOperator::Instance();
    case BubbleColor::FREEZING: return FreezingFollowOperator::Instance();
    case BubbleColor::SWITCH_ARROW: return SwitchArrowFollowOperator::Instance();
    case BubbleColor::TIMEBOMB: return TimeBombFollowOperator::Instance();
    case BubbleColor::ICE_BALL: return IceFollowOperator::Instance();
    case BubbleColor::STATIC_ELECTRICITY: return StaticElectricFollowOperator::Instance();
    case BubbleColor::BOUND_CHARGE: return BoundChargeFollowOperator::Instance();
    case BubbleColor::HORIZONTAL_WIND: return HorizontalWindOperator::Instance();
    case BubbleColor::DirectionArrow: return DirectionArrowFollowOperator::Instance();
    case BubbleColor::BULLET_NUM: return BulletNumFollowOperator::Instance();
    case BubbleColor::GOLD_NUM: return GoldNumFollowOperator::Instance();
    case BubbleColor::BIG_COIN_EDGE: return BigCoinEdgeFollowOperator::Instance();
    case BubbleColor::FURNACE: return std::make_shared<FurnaceFollowOperator>();
    case BubbleColor::MUD_BOTTLE: return std::make_shared<MudBottleFollowOperator>();
    case BubbleColor::SILO: return std::make_shared<SiloFollowOperator>();
    case BubbleColor::LIGHTING_CHAIN: return std::make_shared<LightningChainOperator>();
    case BubbleColor::THREE_SHOOTS: return std::make_shared<ThreeShootFollowOperator>();
    case BubbleColor::ROUND_WIND: return std::make_shared<RoundWindFollowOperator>(component);
    case BubbleColor::JUMPBOMB: return std::make_shared<JumpBombFollowOperator>(component);
    default: return nullptr;
    }
}

void FollowOperators::Attach(BubbleComponent& bubble) {
    Subscribe(bubble, Create(bubble));
    // These tests are independent of the colour and of each other: a BOOM bubble that also has
    // MESH ends up with two delegates. Nothing here removes earlier ones, so a second call would
    // add them again.
    if (bubble.ContainsDecorator(BubbleDecorator::FirePower)) {
        Subscribe(bubble, FirePowerOperator(bubble));
    }
    if (bubble.ContainsAttachment(BubbleAttachment::BURNING_METEOR)) {
        Subscribe(bubble, MeteorOperator(bubble));
    }
    if (bubble.ContainsAttachment(BubbleAttachment::MESH)) {
        Subscribe(bubble, MeshOperator(bubble));
    }
}

} // namespace game
