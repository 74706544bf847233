/*
 * Turns the bullet's trigger contact into a burst on the cascade's default chain, after a series
 * of guards that each drop the contact.
 */
#include "game/field/kinds/AirBubble.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/common/QuenmarkLog.h"

namespace game {

void AirBubble::OnTriggerEnter2D(engine::Collider2D& other) {
    if (RoundManager::Instance().CurrentCycle != RoundLifecycle::Shooting) {
        return;
    }
    engine::SceneObject* object = other.gameObject();
    if (object == nullptr || object->tag() != BulletTag) {
        return;
    }
    BubbleLoop& loop = LoopManager::Instance().CurrentLoop();
    if (!loop.IsStarted()) {
        Quenmark::Log::W(NoLoopWarning);
        return;
    }
    Chain& chain = loop.DefaultChain();
    // CommitBoom throws on a completed chain, so a late contact is logged and dropped here.
    if (chain.IsCompleted()) {
        Quenmark::Log::W(ChainCompletedWarning);
        return;
    }
    if (HasFlag(BubbleFlags::MetalState)) {
        return;
    }
    // Colour 0 gets through because the kind is not None.
    chain.Transaction().CommitBoom(this, 0, Eliminate::HitBroken);
}

} // namespace game
