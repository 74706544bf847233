/*
 * Erases one colour of a two-colour bubble in stages: work out which colour would remain, play the
 * sound, then recolour the bubble. Refusals for a treasure or an unmatched colour come before the
 * sound and have no effect. The burst is optional decoration from the pools, so recolouring goes
 * ahead without it.
 */
#include "game/effects/skills/EraseColorSkillAction.h"

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/follow/TaijiExplosionComponent.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/board/BubbleDecorator.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/settings/BubblesManager.h"

#include <typeinfo>

namespace game {

EraseColorSkillAction& EraseColorSkillAction::Instance() {
    static engine::ProcessState<EraseColorSkillAction> instance{"game::EraseColorSkillAction::Instance"};
    return *instance;
}

bool EraseColorSkillAction::DoSkill(BubbleComponent& component, int argument) {
    if (component.ContainsDecorator(BubbleDecorator::Treasure)) {
        return false;
    }
    const auto colour = static_cast<BubbleColor>(argument);
    BubbleColor remaining{};
    // With ColorType 1 and ComposeColor 2, argument 2 leaves 1 and argument 1 leaves 2; argument 3
    // matches neither and is refused.
    if (colour == component.ColorType) {
        remaining = component.ComposeColor;
    } else if (colour == component.ComposeColor) {
        remaining = component.ColorType;
    } else {
        return false;
    }
    // With ColorType 1 and ComposeColor 0, erasing 1 would leave 0, no colour at all.
    if (remaining == BubbleColor{}) {
        return false; // a single-colour bubble
    }
    PlaySound(SoundId::BubbleExplose, static_cast<int>(BubbleColor::RED), -1);
    // Compares the exact runtime type, so classes derived from StaticBubbleComponent are refused
    // too; the downcast below relies on this test.
    if (typeid(component) != typeid(StaticBubbleComponent)) {
        return false;
    }
    if (GameManager::Session() == nullptr) {
        return true;
    }
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        if (TaijiExplosionComponent* burst = pools->RetrieveTaijiExplosion(); burst != nullptr) {
            const engine::SceneObject* object = component.gameObject();
            burst->Play(BubblesManager::GetRenderColor(argument),
                        object != nullptr ? object->position() : engine::Vector3{});
        }
    }
    static_cast<StaticBubbleComponent&>(component).SetBubbleColor(remaining, BubbleColor{}, true);
    return true;
}

} // namespace game
