/*
 * Keeps a handle to the registered pool manager and decides at each request whether it may be
 * used, so registration can outlast a session without exposing the pools.
 */
#include "game/effects/EffectsContext.h"

#include "engine/core/ResetRegistry.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/foundation/hub/GameManager.h"

namespace game {

engine::Handle<ObjectPoolManager> EffectsContext::s_poolManager;

namespace {
const engine::ResetOnce s_reset{"EffectsContext", [] { EffectsContext::Reset(); }};
} // namespace

ObjectPoolManager* EffectsContext::PoolManager() noexcept {
    if (GameManager::Session() == nullptr) {
        return nullptr;
    }
    ObjectPoolManager* poolManager = s_poolManager.Get();
    // A manager being torn down counts as none, leaving callers a single null test.
    return poolManager != nullptr && !poolManager->IsDestroying() ? poolManager : nullptr;
}

void EffectsContext::SetPoolManager(ObjectPoolManager* poolManager) noexcept { s_poolManager = poolManager; }

void EffectsContext::Reset() noexcept { s_poolManager.Reset(); }

} // namespace game
