#include "game/effects/EffectsContext.h"

#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldContext.h"
#include "game/foundation/GameManager.h"

namespace game {

engine::Handle<ObjectPoolManager> EffectsContext::s_poolManager;
EffectsContext::AttachmentSound EffectsContext::s_attachmentSound;

ObjectPoolManager* EffectsContext::PoolManager() noexcept {
    if (GameManager::Session() == nullptr) {
        return nullptr;
    }
    ObjectPoolManager* poolManager = s_poolManager.Get();
    return poolManager != nullptr && !poolManager->IsDestroying() ? poolManager : nullptr;
}

namespace {

IBubblePools* BubblePools() { return EffectsContext::PoolManager(); }

} // namespace

void EffectsContext::SetPoolManager(ObjectPoolManager* poolManager) noexcept {
    s_poolManager = poolManager;
    // The bubble objects of the field take the same pools.
    FieldContext::SetPoolsHook(&BubblePools);
}

void EffectsContext::Reset() noexcept {
    s_poolManager.Reset();
    FieldContext::SetPoolsHook(nullptr);
    s_attachmentSound = nullptr;
}

} // namespace game
