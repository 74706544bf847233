/*
 * Ties a special bubble to its colour's pool: initialisation records the colour, the burst's end
 * scores and recycles, and recycling returns the object to that pool or destroys it.
 */
#include "game/field/bubbles/DynamicBubbleComponent.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/field/FieldServices.h"
#include "game/field/board/FieldContext.h"
#include "game/field/bubbles/IBubblePools.h"

namespace game {

bool DynamicBubbleComponent::OnSkill(int /*skill*/, int /*argument*/) { return false; }

void DynamicBubbleComponent::OnInitialized(IBubblePools* pool) {
    if (pool == nullptr) {
        _recycler = false;
        return;
    }
    // Called only for its throw: a colour without a pool fails here, before _recycler is set.
    pool->GetDynamicRecycler(ColorType);
    _recycler = true;
    _recyclerColor = ColorType;
}

void DynamicBubbleComponent::PlayBoomAnimation(bool silent, int turnInRound) {
    if (State == BubbleState::DESTROYED) {
        return; // its burst has ended already
    }
    // Set before the calls below, so a repeated call stops at the check above.
    State = BubbleState::DESTROYED;
    Explosion(false, silent, -1, turnInRound);
    RecycleBubble();
}

void DynamicBubbleComponent::RecycleBubble() {
    BubbleComponent::RecycleBubble();
    IBubblePools* pool = hooks::Call(FieldServices::Get().Pools);
    if (_recycler && pool != nullptr) {
        _recycler = false;
        // The colour kept at initialisation picks the pool, even if ColorType has changed since.
        pool->GetDynamicRecycler(_recyclerColor).Recycle(engine::Handle<DynamicBubbleComponent>(this));
        return;
    }
    _recycler = false;
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        engine::Object::Destroy(object);
    }
}

} // namespace game
