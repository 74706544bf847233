/*
 * Provides the shared life cycle of skills that the cascade can cancel. A held skill registers a
 * release handler and starts its shown animation at once; when the loop releases it, it returns a
 * semaphore that holds the loop until the skill's work is done. The simpler cancellable operator
 * only registers for cancelling and goes straight on to FollowChain. In both, `_continued` tells
 * whether the skill may still act, and `_canceledOperator` whether its cancel registration is
 * gone.
 */
#include "game/effects/follow/LoopStateFollowOperator.h"

#include "game/effects/follow/FollowSession.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/signals/AsyncSemaphore.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/play/session/Session.h"

namespace game {

// Held skills.

FollowEvent LoopStateFollowOperator::DoFollowAction(Chain* /*chain*/, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || component == nullptr) {
        return {};
    }
    _canceledOperator = false;
    _continued = true;
    // The release handler holds this strong reference, so the skill stays alive while it waits to
    // be released.
    std::shared_ptr<LoopStateFollowOperator> self = shared_from_this();
    LoopManager& loop = LoopManager::Instance();
    loop.AddHangSkillRelease(LoopExplosionEvent::From([self](LoopTransaction& transaction) {
                                 return self->OnHangSkillReleased(transaction);
                             }),
                             ReleaseTarget());
    // Weak: a cancel registration alone does not keep a finished skill alive.
    _cancel = EventCallback<>::From([weak = std::weak_ptr<LoopStateFollowOperator>(self)] {
        if (std::shared_ptr<LoopStateFollowOperator> alive = weak.lock()) {
            alive->Cancel();
        }
    });
    loop.CancelEvent.Add(_cancel);
    std::shared_ptr<AsyncSemaphore> shown = AsyncSemaphore::Await();
    // The callback holds the semaphore itself, not the member, so the animation may end after the
    // member has been moved out or cleared.
    StartShownAnimation(*session, *component, [shown] { shown->Notify(); });
    _shownSemaphore = std::move(shown);
    return {};
}

SemaphorePtr LoopStateFollowOperator::OnHangSkillReleased(LoopTransaction& transaction) {
    if (!_continued) {
        return CompletedSemaphore::Instance();
    }
    // Taking the semaphore out makes the release work once: a second call finds null and returns a
    // completed semaphore.
    std::shared_ptr<AsyncSemaphore> shown = std::move(_shownSemaphore);
    _shownSemaphore = nullptr;
    if (shown == nullptr) {
        UnregisterCancelOperator();
        return CompletedSemaphore::Instance();
    }
    if (FollowSession() == nullptr) {
        UnregisterCancelOperator();
        Destroy();
        return CompletedSemaphore::Instance();
    }
    int count = GetSemaphoreCount();
    if (count <= 0) {
        // Raising here would stop the handlers after this one and leave the cascade waiting.
        Quenmark::Log::E("Semaphore must >0");
        count = 1;
    }
    std::shared_ptr<SyncSemaphore> result = SyncSemaphore::WaitingSemaphore(count);
    _syncSemaphore = result;
    std::shared_ptr<LoopStateFollowOperator> self = shared_from_this();
    LoopTransaction* releasing = &transaction; // the loop's default chain: it outlives the skill
    // The work needs both the release and the end of the animation. The listener keeps its own
    // `result`, because Cancel may have emptied the member by then.
    shown->Listen([self, releasing, result] {
        play::Session* session = FollowSession();
        if (self->_continued && session != nullptr) {
            self->OnEverythingReady(*session, *releasing, result);
        } else {
            // Cancelled or without a session, nothing else would sync the result, so it is forced
            // to let the loop go on.
            result->ForceSyncAll();
        }
    });
    return result;
}

void LoopStateFollowOperator::Cancel() {
    // Moved out first, so a repeated Cancel finds nothing to sync. Forcing it frees a loop that is
    // already waiting on this skill.
    if (std::shared_ptr<SyncSemaphore> result = std::move(_syncSemaphore)) {
        _syncSemaphore = nullptr;
        result->ForceSyncAll();
    }
    _continued = false;
    _shownSemaphore = nullptr;
    UnregisterCancelOperator();
    OnCanceled();
}

void LoopStateFollowOperator::UnregisterCancelOperator() {
    // The flag makes repeated calls harmless: only the first after DoFollowAction removes the
    // callback.
    if (_canceledOperator) {
        return;
    }
    _canceledOperator = true;
    LoopManager::Instance().CancelEvent.Remove(_cancel);
}

// Cancellable operators.

FollowEvent CancelableFollowOperator::DoFollowAction(Chain* chain, BubbleComponent* component) {
    play::Session* session = FollowSession();
    if (session == nullptr || component == nullptr) {
        return {};
    }
    _continued = true;
    _canceledOperator = false;
    _cancel = EventCallback<>::From([weak = std::weak_ptr<CancelableFollowOperator>(shared_from_this())] {
        if (std::shared_ptr<CancelableFollowOperator> alive = weak.lock()) {
            alive->Cancel();
        }
    });
    // Registered before FollowChain runs, so a cancel raised during that call already reaches this
    // operator.
    LoopManager::Instance().CancelEvent.Add(_cancel);
    return FollowChain(chain, *session, *component);
}

void CancelableFollowOperator::Cancel() {
    // Cleared before OnCanceled, so the override already sees the operator as stopped and
    // unregistered. There is no semaphore to free here, unlike in the held skill.
    _continued = false;
    UnregisterCancelOperator();
    OnCanceled();
}

void CancelableFollowOperator::UnregisterCancelOperator() {
    if (_canceledOperator) {
        return;
    }
    _canceledOperator = true;
    LoopManager::Instance().CancelEvent.Remove(_cancel);
}

} // namespace game
