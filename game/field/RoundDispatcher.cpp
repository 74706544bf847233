/*
 * Turns a round stage into a semaphore by asking the stored observer. Both dispatcher destructors
 * have RoundManager forget the object, so it is not left holding a dead pointer.
 */
#include "game/field/RoundDispatcher.h"

#include "game/field/CompletedSemaphore.h"
#include "game/field/RoundDispatcherImpl.h"
#include "game/field/RoundManager.h"

namespace game {

RoundDispatcher::RoundDispatcher(std::string name, LifecycleObserver observer)
    : _name(std::move(name)), _delegate(std::move(observer)) {}

RoundDispatcher::~RoundDispatcher() { RoundManager::Forget(this); }

SemaphorePtr RoundDispatcher::Dispatch(RoundLifecycle stage) {
    // A missing observer and a null answer both become the completed semaphore, so callers can
    // wait without a null check.
    SemaphorePtr semaphore = _delegate ? _delegate(stage) : nullptr;
    return semaphore ? semaphore : CompletedSemaphore::Instance();
}

RoundDispatcherImpl::~RoundDispatcherImpl() { RoundManager::Forget(this); }

} // namespace game
