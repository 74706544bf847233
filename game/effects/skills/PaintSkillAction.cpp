/*
 * Dyes a hanging PAINT bubble and shows a short effect at its position. DoSkill recolours and
 * counts the bubble first, then takes an effect from the pools and hands it to ReturnPaintEffect,
 * a coroutine that gives it back after a wait. Without pools or an effect object the bubble is
 * still dyed and the result is still true.
 */
#include "game/effects/skills/PaintSkillAction.h"

#include "engine/core/ProcessState.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/decorators/BubbleDecorators.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/hub/GameData.h"
#include "game/foundation/hub/GameManager.h"

#include <typeinfo>

namespace game {

namespace {

engine::Routine ReturnPaintEffect(engine::Handle<engine::SceneObject> effect) {
    co_yield engine::WaitForSeconds{PaintSkillAction::EffectSeconds};
    // Pools and handle are both looked up after the wait, since either may have gone meanwhile;
    // without pools the effect is destroyed rather than left in the scene.
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr && effect.Get() != nullptr) {
        pools->RecycleBubbleSkill(BubbleColor::PAINT, effect.Get());
    } else if (effect.Get() != nullptr) {
        engine::Object::Destroy(effect.Get());
    }
}

} // namespace

PaintSkillAction& PaintSkillAction::Instance() {
    static engine::ProcessState<PaintSkillAction> instance{"game::PaintSkillAction::Instance"};
    return *instance;
}

bool PaintSkillAction::DoSkill(BubbleComponent& component, int argument) {
    if (component.ColorType != BubbleColor::PAINT || component.State != BubbleState::HANG ||
        typeid(component) != typeid(StaticBubbleComponent)) {
        return false;
    }
    auto& bubble = static_cast<StaticBubbleComponent&>(component);
    bubble.RecycleTargetDecorator<BubbleEffect>(false);
    bubble.SetBubbleColor(static_cast<BubbleColor>(argument), BubbleColor{}, true);
    GameData& data = GameManager::GameData();
    // Adds one per dyed bubble, whether or not an effect appears: 12 becomes 13.
    data.SetBubblesCount(data.BubblesCount() + 1);
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        if (engine::SceneObject* effect = pools->RetrieveBubbleSkill(BubbleColor::PAINT); effect != nullptr) {
            if (engine::SceneObject* object = bubble.gameObject(); object != nullptr) {
                effect->SetPosition(object->position());
                bubble.StartCoroutine(ReturnPaintEffect(effect));
            } else {
                // No coroutine will return the effect on this path, so it goes back at once.
                pools->RecycleBubbleSkill(BubbleColor::PAINT, effect);
            }
        }
    }
    return true;
}

} // namespace game
