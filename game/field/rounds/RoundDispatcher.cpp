/*
 * Wraps a stage callback as a dispatcher and ends registrations on destruction.
 */
#include "game/field/rounds/RoundDispatcher.h"

#include "game/field/rounds/RoundDispatcherImpl.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"

namespace game {

RoundDispatcher::RoundDispatcher(std::string name, LifecycleObserver observer)
    : _name(std::move(name)), _delegate(std::move(observer)) {}

RoundDispatcher::~RoundDispatcher() { RoundManager::Forget(this); }

SemaphorePtr RoundDispatcher::Dispatch(RoundLifecycle stage) {
    SemaphorePtr semaphore = _delegate ? _delegate(stage) : nullptr;
    return semaphore ? semaphore : CompletedSemaphore::Instance();
}

// Runs after the subclass part is gone. That is fine because Forget only compares the address and
// makes no virtual call on it.
RoundDispatcherImpl::~RoundDispatcherImpl() { RoundManager::Forget(this); }

} // namespace game
