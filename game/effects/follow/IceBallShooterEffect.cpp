/*
 * Hands the finished effect object back for reuse, looking the pools up at the moment of
 * recycling; destroying it is the fallback when there are none.
 */
#include "game/effects/follow/IceBallShooterEffect.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/pools/ObjectPoolManager.h"

namespace game {

void IceBallShooterEffect::RecycleSceneObject() {
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr) {
        pools->RecycleBubbleKilled(BubbleColor::ICE_BALL, gameObject());
        return;
    }
    engine::Object::Destroy(gameObject());
}

} // namespace game
