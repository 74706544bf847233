#pragma once

#include "game/field/board/NodeSaver.h"
#include "game/field/rounds/RoundLifecycle.h"
#include "game/foundation/signals/Semaphore.h"

#include <string>

namespace game {

/// A feature's share in a round stage. Dispatch must always answer a semaphore; one with nothing to
/// wait for answers CompletedSemaphore::Instance().
///
/// An implementation registered with RoundManager must unregister (or call RoundManager::Forget)
/// before it is destroyed; RoundDispatcher and RoundDispatcherImpl do it in their destructors.
class IRoundDispatcher : public INodeSaver<IRoundDispatcher>, public INodeFetcher<IRoundDispatcher> {
public:
    virtual ~IRoundDispatcher() = default;

    virtual SemaphorePtr Dispatch(RoundLifecycle stage) = 0;
    /// For diagnostics only.
    virtual std::string GetName() const = 0;
};

using RoundDispatcherNode = LinkedNodePtr<IRoundDispatcher>;

} // namespace game
