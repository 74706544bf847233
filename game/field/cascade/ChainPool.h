#pragma once

#include "game/field/cascade/Chain.h"
#include "game/foundation/common/IntSet.h"

#include <vector>

namespace game {

/// The idle extra chains of one loop, reused because effects start many short chains per shot.
class ChainPool {
public:
    static constexpr int MaxChainCacheSize = 10;

    explicit ChainPool(BubbleLoop& loop) noexcept : _loop(&loop) {}

    /// An idle chain, or a new extra chain of the loop.
    ChainPtr RetrieveChain();
    /// Resets the chain and keeps it, unless the pool is full, it is a default chain or it is
    /// already kept. Null is ignored.
    void RecycleChain(const ChainPtr& chain);

    int IdleCount() const noexcept { return static_cast<int>(_mCache.size()); }

private:
    std::vector<ChainPtr> _mCache;
    IntSet _mChainSet;
    BubbleLoop* _loop;
};

} // namespace game
