/*
 * Carries out what number bubbles and big-coin edges do when they burst. The two counters change
 * their number inside DoFollowAction and return an empty event, while the edge returns an event
 * that bursts the main piece later.
 */
#include "game/effects/follow/CounterOperators.h"

#include "game/effects/follow/BigCoinBubbles.h"
#include "game/effects/follow/FollowSession.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/NumberBubbles.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "game/play/session/Session.h"
#include "game/play/shooter/BubbleShooter.h"

#include <algorithm>

namespace game {

namespace {

/// +1 or −1 by the sign the bubble shows as it bursts; none for a bubble that is no number bubble.
int Step(const BubbleComponent* component) {
    // The cast also turns a null component into a null result, so callers get 0 and need no null
    // test of their own.
    const auto* number = dynamic_cast<const NumberBubble*>(component);
    if (number == nullptr) {
        return 0;
    }
    return number->isAdd() ? 1 : -1;
}

} // namespace

FollowEvent BulletNumFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    const int step = Step(component);
    if (step == 0) {
        return {};
    }
    GameData& data = GameManager::GameData();
    // A count of 0 with a step of -1 stays 0. The game data is written first and holds the new
    // count even when there is no session or shooter to show it.
    data.BulletCount = std::max(0, data.BulletCount + step);
    if (play::Session* session = FollowSession(); session != nullptr && session->Shooter() != nullptr) {
        session->Shooter()->SetBulletCount(data.BulletCount);
    }
    return {};
}

FollowEvent GoldNumFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    const int step = Step(component);
    RoleComponent* role = GameManager::Role();
    // A step of 0 leaves before the role is written to at all.
    if (step == 0 || role == nullptr) {
        return {};
    }
    // Clamped before it is written: a stored (and reported) count never goes below 0.
    role->SetGoldAmount(std::max(0, role->GoldAmount() + step));
    return {};
}

FollowEvent BigCoinEdgeFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    if (FollowSession() == nullptr || component == nullptr || component->State != BubbleState::HANG) {
        return {};
    }
    auto* edge = dynamic_cast<BigCoinEdgeBubble*>(component);
    BigCoinMainBubble* main = edge != nullptr ? edge->bigCoinMainBubble.Get() : nullptr;
    if (main == nullptr) {
        return {};
    }
    // The event runs later, when the main piece may be gone; the handle then yields null and
    // nothing is committed.
    engine::Handle<BigCoinMainBubble> held(main);
    return FollowEvent([held](LoopTransaction& transaction) {
        if (BigCoinMainBubble* coin = held.Get(); coin != nullptr && coin->State == BubbleState::HANG) {
            transaction.CommitBoom(coin, 0, Eliminate::SkillNotDeepBoom);
        }
    });
}

} // namespace game
