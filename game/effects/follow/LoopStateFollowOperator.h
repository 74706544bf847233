#pragma once

#include "game/effects/follow/IFollowOperator.h"
#include "game/field/cascade/LoopManager.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/signals/Semaphore.h"

#include <functional>
#include <memory>

namespace game {

class AsyncSemaphore;
class LoopTransaction;
class SyncSemaphore;

namespace play {
class Session;
}

/// The base of the held skills: the burst shows a short animation and registers the skill; once
/// the cascade has settled, the cascade releases every held skill together at round stage
/// HangSkill on a loop of its own, and waits for each skill's result signal.
///
/// Made per bubble and held through shared pointers: the bubble's follow list until the burst,
/// then the cascade's release list and the skill's own callbacks. The cancel registration holds it
/// weakly. Main thread only.
class LoopStateFollowOperator : public IFollowOperator, public std::enable_shared_from_this<LoopStateFollowOperator> {
public:
    /// Starts holding the skill (nothing without a session); always answers none.
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
    /// The cancel handler: completes the result at once, stops the skill and leaves the cancel list.
    virtual void Cancel();
    /// How many signals the skill gives its result; must be above 0 (all skills answer 1).
    virtual int GetSemaphoreCount() = 0;
    /// Must call `completed` exactly once when the show is over (it may at once).
    virtual void StartShownAnimation(play::Session& session, BubbleComponent& component,
                                     std::function<void()> completed) = 0;
    /// Does the skill; syncs `semaphore` GetSemaphoreCount() times once its effect is committed.
    virtual void OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                                   std::shared_ptr<SyncSemaphore> semaphore) = 0;
    /// Stops tweens and returns pooled objects.
    virtual void OnCanceled() = 0;
    /// Releases what the operator made when its skill is dropped without running.
    virtual void Destroy() {}

    /// Leaves the cascade's cancel list, only the first time.
    void UnregisterCancelOperator();
    /// The release handler: answers the signal the cascade waits for.
    SemaphorePtr OnHangSkillReleased(LoopTransaction& transaction);

    /// True from the burst until a cancel.
    bool Continued() const noexcept { return _continued; }

protected:
    /// Which attack logic counts this skill's releases (fire power and meteor override it).
    virtual LoopExplosionTarget ReleaseTarget() const noexcept { return LoopExplosionTarget::Other; }

private:
    std::shared_ptr<AsyncSemaphore> _shownSemaphore;
    std::shared_ptr<SyncSemaphore> _syncSemaphore;
    bool _canceledOperator = false;
    bool _continued = false;
    EventCallback<> _cancel;
};

/// The base of the operators that must stop when the cascade is cancelled (the player leaves or
/// restarts the level). Made per bubble and held through shared pointers; the cancel registration
/// holds it weakly. Main thread only.
class CancelableFollowOperator : public IFollowOperator, public std::enable_shared_from_this<CancelableFollowOperator> {
public:
    /// None without a session; otherwise registers the cancel handler and runs FollowChain.
    FollowEvent DoFollowAction(Chain* chain, BubbleComponent* component) override;
    /// The cancel handler: Continued becomes false, the cancel list is left, then OnCanceled.
    virtual void Cancel();
    /// Does the work; answers the follow event for the bursting chain.
    virtual FollowEvent FollowChain(Chain* chain, play::Session& session, BubbleComponent& component) = 0;
    virtual void OnCanceled() = 0;

    /// Leaves the cascade's cancel list, only the first time.
    void UnregisterCancelOperator();

    /// Later callbacks test it and stop once it is false.
    bool Continued() const noexcept { return _continued; }

private:
    bool _continued = false;
    bool _canceledOperator = false;
    EventCallback<> _cancel;
};

} // namespace game
