/*
 * Keeps idle chains for one loop and hands back the most recently recycled one first. The id set
 * mirrors the cache, so each add or removal touches both.
 */
#include "game/field/cascade/ChainPool.h"

#include "game/foundation/common/QuenmarkLog.h"

namespace game {

ChainPtr ChainPool::RetrieveChain() {
    while (!_mCache.empty()) {
        ChainPtr chain = std::move(_mCache.back());
        _mCache.pop_back();
        if (chain != nullptr) {
            _mChainSet.Remove(chain->ChainId);
            return chain;
        }
    }
    return std::make_shared<Chain>(*_loop, false);
}

void ChainPool::RecycleChain(const ChainPtr& chain) {
    if (chain == nullptr) {
        return;
    }
    // Runs before the checks, so a chain the pool then declines has been reset too.
    chain->Reset();
    if (static_cast<int>(_mCache.size()) >= MaxChainCacheSize || chain->IsDefault ||
        _mChainSet.Contains(chain->ChainId)) {
        return;
    }
    Quenmark::Log::I("Recycle chain id = {0},isDefault = {1}", chain->ChainId, chain->IsDefault);
    _mChainSet.Add(chain->ChainId);
    _mCache.push_back(chain);
}

} // namespace game
