/*
 * Tracks the strands of one cascade loop and wakes its waiters when the last strand ends.
 * Chain::End reports to SyncChain, which returns extra chains to the pool and then tests the whole
 * loop.
 */
#include "game/field/cascade/BubbleLoop.h"

#include <algorithm>
#include <stdexcept>

namespace game {

BubbleLoop::BubbleLoop() : _defaultChain(std::make_shared<Chain>(*this, true)), _chainPool(*this) {}

bool BubbleLoop::IsCompleted() const {
    return _defaultChain->IsCompleted() &&
           std::all_of(_extraChains.begin(), _extraChains.end(), [](const ChainPtr& c) { return c->IsCompleted(); });
}

void BubbleLoop::Reset() {
    // Waiters and extra chains are moved out first and the waiters run last, so a continuation
    // that registers again or starts a chain meets a loop already reset.
    detail::Continuations waiting;
    std::swap(waiting, _action);
    _started = false;
    _defaultChain->Reset();
    std::vector<ChainPtr> extra;
    extra.swap(_extraChains);
    for (const ChainPtr& chain : extra) {
        _chainPool.RecycleChain(chain);
    }
    waiting.Run();
}

Chain& BubbleLoop::CreateChain(const Chain& from) {
    if (from.IsCompleted()) {
        throw std::logic_error("Current Chain is Completed,Not support start a new chain");
    }
    ChainPtr chain = _chainPool.RetrieveChain();
    _extraChains.push_back(chain);
    return *chain;
}

void BubbleLoop::SyncChain(Chain& chain) {
    if (!chain.IsCompleted()) {
        return;
    }
    auto it =
        std::find_if(_extraChains.begin(), _extraChains.end(), [&](const ChainPtr& c) { return c.get() == &chain; });
    if (it != _extraChains.end()) {
        // Keeps the chain alive between leaving the list and entering the pool.
        ChainPtr ended = *it;
        _extraChains.erase(it);
        _chainPool.RecycleChain(ended);
    }
    if (IsCompleted()) {
        _action.Run();
    }
}

} // namespace game
