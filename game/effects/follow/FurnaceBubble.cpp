/*
 * Runs the furnace's spill in two stages. The round dispatcher puts a one-shot event on the loop
 * manager, and the loop later calls it back with a transaction. That callback opens a new chain
 * and plays a wobble, part way through which the chain is handed to a Magma drop. Until that
 * handover this code must end the chain on each path that yields no drop, or the cascade would
 * keep waiting; _subscribed records whether the event is still pending.
 */
#include "game/effects/follow/FurnaceBubble.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/pools/Magma.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/rounds/RoundManager.h"
#include "game/foundation/signals/CompletedSemaphore.h"
#include "game/play/session/Session.h"

#include <memory>

namespace game {

// Both callbacks capture this as a raw pointer, so neither may stay registered after the furnace
// is gone: OnDisable withdraws the dispatcher, and the destructor withdraws the event.
FurnaceBubble::FurnaceBubble()
    : _dispatcher(
          std::make_unique<RoundDispatcher>(DispatcherName, [this](RoundLifecycle stage) { return Dispatch(stage); })),
      _onDispatch(LoopExplosionEvent::From([this](LoopTransaction& transaction) { return OnDispatch(transaction); })) {}

FurnaceBubble::~FurnaceBubble() { Unsubscribe(); }

void FurnaceBubble::OnEnable() {
    DynamicBubbleComponent::OnEnable();
    RoundManager::Instance().RegisterRoundDispatcher(RoundLifecycle::PostSkill, _dispatcher.get());
}

void FurnaceBubble::OnDisable() {
    RoundManager::Instance().UnregisterRoundDispatcher(RoundLifecycle::PostSkill, _dispatcher.get());
    Unsubscribe();
    DynamicBubbleComponent::OnDisable();
}

void FurnaceBubble::RecycleBubble() {
    Unsubscribe();
    // A recycled furnace may still be wobbling. Killing its tweens comes first, since a running
    // one would write over the scale and rotation restored below for the next use.
    if (engine::SceneObject* object = gameObject(); object != nullptr) {
        engine::Tweens::Kill(object);
        object->localScale = {1, 1, 1};
        object->localRotationZ = 0;
    }
    DynamicBubbleComponent::RecycleBubble();
}

void FurnaceBubble::Unsubscribe() {
    // The flag makes repeated calls harmless, which matters because OnDisable, RecycleBubble,
    // SpillMagma and the destructor can follow one another.
    if (_subscribed) {
        _subscribed = false;
        LoopManager::Instance().RemovePostSkill(_onDispatch);
    }
}

SemaphorePtr FurnaceBubble::Dispatch(RoundLifecycle /*stage*/) {
    // The last test keeps one event pending at most, even if this stage comes round again before
    // the loop has run the first.
    if (State == BubbleState::HANG && VisibleInScreen() && !_subscribed) {
        if (play::Session* session = FollowSession(); session != nullptr) {
            session->SetPostMatchCount();
        }
        _subscribed = true;
        LoopManager::Instance().AddPostSkill(_onDispatch);
    }
    // The round is not held up here; the waiting happens later, through the chain opened in
    // OnDispatch.
    return CompletedSemaphore::Instance();
}

SemaphorePtr FurnaceBubble::OnDispatch(LoopTransaction& transaction) {
    // The post-skill loop takes its subscriptions as it runs them: this one is spent.
    _subscribed = false;
    Chain* owner = &transaction.BelowChain();
    engine::SceneObject* object = gameObject();
    if (owner == nullptr || owner->IsCompleted() || object == nullptr || State != BubbleState::HANG) {
        return CompletedSemaphore::Instance();
    }
    Chain& chain = owner->StartNewChain();
    // The serial identifies this use of the chain. After a reset the number differs, and the
    // callbacks below then leave the chain to its new user.
    const int serial = chain.ResetSerial();
    Chain* extra = &chain;
    engine::Handle<FurnaceBubble> self(this);
    auto spilled = std::make_shared<bool>(false);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // The swelling takes 0.25 s, the seven turns 7 × 0.07 = 0.49 s and the squash 0.4 s, so the
    // spill comes 1.14 s in. The recovery adds 0.5 s, 1.64 s in all.
    sequence.Append(engine::Tweens::ScaleTo(object, 1.25f, 0.25f));
    for (float angle : {10.0f, -10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 0.0f}) {
        sequence.Append(engine::Tweens::LocalRotateTo(object, angle, 0.07f));
    }
    // Only the height shrinks; the width stays at 1.25, so the furnace looks pressed down just
    // before it spills.
    sequence.Append(engine::Tweens::ScaleYTo(object, 1.0f, 0.4f));
    sequence.AppendCallback([self, extra, serial, spilled] {
        *spilled = true;
        FurnaceBubble* furnace = self.Get();
        if (extra->ResetSerial() != serial || extra->IsCompleted()) {
            return; // the loop was reset meanwhile
        }
        if (furnace == nullptr || !BubbleStateExtension::Alive(furnace->State)) {
            extra->End(); // nothing spills: the loop must not wait for a drop
            return;
        }
        furnace->SpillMagma(*extra);
    });
    sequence.Append(engine::Tweens::ScaleYTo(object, 1.375f, 0.1f));
    sequence.Append(engine::Tweens::ScaleYTo(object, 1.25f, 0.15f));
    sequence.Append(engine::Tweens::ScaleTo(object, 1.0f, 0.25f));
    sequence.SetTarget(object).OnKill([extra, serial, spilled] {
        // Killed before the spill (the furnace burst or went back): end the strand it was given.
        if (!*spilled && extra->ResetSerial() == serial && !extra->IsCompleted()) {
            extra->End();
        }
    });
    return CompletedSemaphore::Instance();
}

void FurnaceBubble::SpillMagma(Chain& chain) {
    Unsubscribe();
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    engine::SceneObject* drop = pools != nullptr ? pools->RetrieveBubbleSkill(BubbleColor::FURNACE) : nullptr;
    Magma* magma = drop != nullptr ? drop->GetComponent<Magma>() : nullptr;
    // Without pools, a drop or its Magma component nothing would ever end the chain, so it is
    // ended here. A drop lacking the component goes back to the pool first.
    if (magma == nullptr) {
        if (drop != nullptr) {
            pools->RecycleBubbleSkill(BubbleColor::FURNACE, drop);
        }
        chain.End();
        return;
    }
    drop->SetActive(true);
    // From here the chain is the drop's concern: the spilled flag is already set, so killing the
    // rest of the wobble no longer ends it.
    magma->Initialize(this, &chain);
    drop->SetPosition(WorldPosition());
}

} // namespace game
