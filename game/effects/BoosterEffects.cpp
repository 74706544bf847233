/*
 * Connects the bubble and play-session callbacks to the effects that carry them out. Pools are
 * looked up when a callback runs, not when it is installed, so installation needs no pool manager.
 */
#include "game/effects/BoosterEffects.h"

#include <functional>
#include <utility>

#include "game/effects/EffectsContext.h"
#include "game/effects/pools/BuyPropFlyComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/effects/skills/PaintSkillAction.h"
#include "game/field/FieldContext.h"
#include "game/play/session/Session.h"

namespace game {

void InstallBoosterEffects() {
    BubbleServices bubbleServices;
    bubbleServices.PaintSkill = [](BubbleComponent& bubble, int colour) {
        return PaintSkillAction::Instance().DoSkill(bubble, colour);
    };
    FieldContext::SetBubbleServices(std::move(bubbleServices));
    play::Session::Services().PlayBuyPropFlayAnimation = [](LevelProps prop, std::function<void()> callback) {
        ObjectPoolManager* pools = EffectsContext::PoolManager();
        BuyPropFlyComponent* flight = pools != nullptr ? pools->RetrieveBuyPropFlay() : nullptr;
        if (flight == nullptr) {
            // The caller's continuation still has to run when there is no flight to animate. The
            // test matters because invoking an empty std::function throws.
            if (callback) {
                callback();
            }
            return;
        }
        flight->PlayBuyPropFlayAnimation(static_cast<int>(prop), std::move(callback));
    };
}

} // namespace game
