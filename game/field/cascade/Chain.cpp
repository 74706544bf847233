#include "game/field/cascade/Chain.h"

#include "game/field/cascade/BubbleLoop.h"
#include "game/field/cascade/LoopRoutine.h"

#include <stdexcept>

namespace game {

Chain::Chain(BubbleLoop& loop, bool isDefault)
    : ChainId(++s_chainId), IsDefault(isDefault), _loop(&loop), _transaction(*this) {}

void Chain::End() {
    // Held: the loop may hand the chain back to its pool, which may let it go.
    ChainPtr keep = std::static_pointer_cast<Chain>(weak_from_this().lock());
    _completed = true;
    _action.Run();
    _loop->SyncChain(*this);
}

void Chain::Reset() {
    detail::Continuations waiting;
    std::swap(waiting, _action);
    _completed = false;
    ++_resetSerial;
    _transaction.Reset();
    waiting.Run();
}

Chain& Chain::StartNewChain() {
    Chain& chain = _loop->CreateChain(*this);
    chain.Begin();
    return chain;
}

void Chain::ExecuteTransaction(bool autoCompleted) {
    LoopRoutine::RunChain(std::static_pointer_cast<Chain>(shared_from_this()), autoCompleted);
}

} // namespace game
