/*
 * Flies the flame of fire power and the net of the mesh from the bubble that set them off to a
 * target and bursts it. For both, StartShownAnimation fetches and swells the object,
 * OnEverythingReady leads to FlyToBoom, and the landing commits its boom and then syncs the
 * semaphore. Fire power also waits a moment before release and picks its target only then. A
 * target lost in flight is replaced by a new one with the same semaphore. _targetObject holds the
 * flying object until it is returned, and a cancel stops the flight and returns it early.
 */
#include "game/effects/follow/FirePowerFollowOperator.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/decorators/BubbleDecorators.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleExtension.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/RoundResult.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/field/cascade/AttackLogics.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/motion/UIPathAnimators.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

using Components::Handler;

// Accepts null, so the result of an expired handle can be passed straight in.
bool Hanging(const BubbleComponent* bubble) {
    return bubble != nullptr && !bubble->IsDestroyed() && bubble->State == BubbleState::HANG;
}

void PlaceAt(engine::SceneObject* object, const BubbleComponent& bubble) {
    if (object != nullptr) {
        object->SetPosition(bubble.WorldPosition());
    }
}

/// Swells the object to ShowScale, then `completed` (at once without an object).
void Swell(engine::SceneObject* object, std::function<void()> completed) {
    if (object == nullptr) {
        completed();
        return;
    }
    engine::Tweens::ScaleTo(object, FirePowerFollowOperator::ShowScale, FirePowerFollowOperator::ShowSeconds)
        .OnComplete(std::move(completed));
}

} // namespace

// Fire power.

float FirePowerFollowOperator::ScaleAt(float p) noexcept {
    // Rises from 1.5 at the start to 2 halfway, then shrinks to 1 at the landing: 0.25 gives 1.75
    // and 0.75 gives 1.5. The cap keeps the result at 1 for a progress beyond 1.
    if (p < 0.5f) {
        return 1.5f + 0.5f * 2 * p;
    }
    return 2 - 2 * std::min(0.5f, p - 0.5f);
}

// Marks the target and, for a plain colour, the connected cells of that colour on screen, which
// are the ones the strike can take along. It has to run for each new target, so the change of
// target in FlyToBoom calls it too.
void FirePowerFollowOperator::OnTargetSelected(const BubbleComponent& bubble, const BubbleTable& table) {
    LoopManager& loop = LoopManager::Instance();
    loop.MarkAttackTarget(bubble.ID);
    if (BubbleColorExtension::SimpleColorBubble(bubble.ColorType)) {
        for (int cell :
             AttackConnectionLogic::GetConnectionSetInScreen(table, bubble.ID, static_cast<int>(bubble.ColorType))) {
            loop.MarkAttackTarget(cell);
        }
    }
}

FirePowerFollowOperator::FirePowerFollowOperator(BubbleComponent& bubble)
    : _decorator(std::make_shared<FirePowerDecorator>(&bubble)), _logic(&FirePowerAttackLogic::Instance()) {
    // The bubble and the operator share the decorator, so the operator can still cancel or recycle
    // it later.
    bubble.AddDecorator(_decorator);
}

void FirePowerFollowOperator::StartShownAnimation(play::Session& /*session*/, BubbleComponent& component,
                                                  std::function<void()> completed) {
    // Despite its name this is the cell of the bubble that set the skill off. FlyToBoom hands it
    // to the arc together with the real target's cell, also after a change of target.
    _targetId = component.ID;
    _decorator->Detach();
    _decorator->Recycle(false);
    PlaySound(SoundId::FirePower);
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    // Without pools there is no flame. The caller is still told that the showing is complete, and
    // OnPowerRelease later ends the skill for want of a flame.
    if (pools == nullptr) {
        completed();
        return;
    }
    if (engine::SceneObject* active = pools->RetrieveDecoratorActive(BubbleDecorator::FirePower); active != nullptr) {
        PlaceAt(active, component);
        engine::Handle<engine::SceneObject> held(active);
        // This timer holds only the handle of the effect and not the operator, so the effect is
        // cleared away even when the skill is cancelled meanwhile.
        Handler::Delay(ActiveSeconds, [held] {
            engine::SceneObject* shown = held.Get();
            if (ObjectPoolManager* p = EffectsContext::PoolManager(); shown != nullptr && p != nullptr) {
                p->RecycleDecoratorActive(BubbleDecorator::FirePower, shown);
            } else if (shown != nullptr) {
                engine::Object::Destroy(shown);
            }
        });
    }
    engine::SceneObject* flame = pools->RetrieveDecoratorSkill(BubbleDecorator::FirePower);
    _targetObject = flame;
    PlaceAt(flame, component);
    _trailObject = flame != nullptr ? flame->FindChild(TrailName) : nullptr;
    // The trail belongs to the flight and stays hidden while the flame swells; OnPowerRelease
    // turns it on.
    ShowTrail(false);
    Swell(flame, std::move(completed));
}

void FirePowerFollowOperator::OnEverythingReady(play::Session& /*session*/, LoopTransaction& transaction,
                                                std::shared_ptr<SyncSemaphore> semaphore) {
    if (!Continued()) {
        return;
    }
    // Held by its own callbacks: nothing else keeps a released skill alive during its flight.
    std::shared_ptr<LoopStateFollowOperator> self = shared_from_this();
    // Kept as a plain pointer through the delay and the flight, so the transaction must outlive
    // both.
    LoopTransaction* releasing = &transaction;
    Handler::Delay(ReleaseDelay, [this, self, releasing, semaphore] {
        play::Session* session = FollowSession();
        if (!Continued() || session == nullptr) {
            return; // a cancel completed the result already
        }
        OnPowerRelease(*session, *releasing, semaphore);
    });
}

void FirePowerFollowOperator::OnPowerRelease(play::Session& session, LoopTransaction& transaction,
                                             std::shared_ptr<SyncSemaphore> semaphore) {
    PlaySound(SoundId::FirePowerRelease);
    // Chosen after the delay, from the board as it is now and not as it was when the skill became
    // ready.
    BubbleComponent* target = _logic->GetTarget(session.DataSet());
    // With no target or no flame there is no flight, but the semaphore must still be synced or its
    // waiters would stay blocked. The flame is still swollen at this point, so its scale is put
    // back before it is returned.
    if (target == nullptr || _targetObject.Get() == nullptr) {
        if (engine::SceneObject* flame = _targetObject.Get(); flame != nullptr) {
            flame->localScale = {1, 1, 1};
        }
        ReturnFlame();
        semaphore->Sync();
        return;
    }
    OnTargetSelected(*target, session.DataSet());
    ShowTrail(true);
    FlyToBoom(session, *target, transaction, std::move(semaphore));
}

void FirePowerFollowOperator::FlyToBoom(play::Session& session, BubbleComponent& target, LoopTransaction& transaction,
                                        std::shared_ptr<SyncSemaphore> semaphore) {
    _animation.Kill();
    engine::Handle<engine::SceneObject> flame = _targetObject;
    engine::Handle<BubbleComponent> aimed(&target);
    // Held by its own callbacks: nothing else keeps a released skill alive during its flight.
    std::shared_ptr<LoopStateFollowOperator> self = shared_from_this();
    LoopTransaction* releasing = &transaction;
    _animation = UIPathAnimators::DoArcPath(
        flame.Get(), session.BoardComponent(), _targetId, target.ID,
        [this, self, flame](float p) {
            // After a cancel the flame may already be back in its pool, so a late update must not
            // scale it.
            if (Continued()) {
                if (engine::SceneObject* object = flame.Get(); object != nullptr) {
                    const float scale = ScaleAt(p);
                    object->localScale = {scale, scale, scale};
                }
            }
        },
        [this, self, flame, aimed, releasing, semaphore] {
            play::Session* play = FollowSession();
            if (!Continued() || play == nullptr) {
                return;
            }
            if (engine::SceneObject* object = flame.Get(); object != nullptr) {
                object->localScale = {1, 1, 1};
            }
            BubbleComponent* struck = aimed.Get();
            if (Hanging(struck)) {
                VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
                const BubbleColor colour = struck->ColorType;
                // Stays empty for a target without a plain colour, or when the calculation gives
                // no result; the boom is entered either way.
                LoopTransaction::Rings rings;
                if (BubbleColorExtension::SimpleColorBubble(colour)) {
                    if (auto result = Algorithm::TableAlgorithm::CalculateSingNodeColor(
                            struck->ID, static_cast<int>(colour), Eliminate::SkillFirePower)) {
                        // The rings are moved out first, because the result is given away on the
                        // next line.
                        rings = result->TakeRings();
                        Algorithm::RoundResult::Recycle(std::move(result));
                    }
                }
                // The boom is entered before Finish syncs the semaphore, so whoever waits on it
                // finds the strike already in the transaction.
                releasing->LoopBoomMayNewChain(struck, static_cast<int>(colour), Eliminate::SkillFirePower,
                                               std::move(rings));
                Finish(semaphore);
                return;
            }
            // The target went away during the flight. The flame sets off for another one and
            // passes the semaphore on unsynced, so however many targets are lost, it is synced
            // once, at the end.
            if (BubbleComponent* next = _logic->GetTarget(play->DataSet()); next != nullptr) {
                OnTargetSelected(*next, play->DataSet());
                FlyToBoom(*play, *next, *releasing, semaphore);
                return;
            }
            Finish(semaphore);
        });
}

void FirePowerFollowOperator::Finish(const std::shared_ptr<SyncSemaphore>& semaphore) {
    ShowTrail(false);
    ReturnFlame();
    semaphore->Sync();
}

void FirePowerFollowOperator::ShowTrail(bool shown) {
    if (engine::SceneObject* trail = _trailObject.Get(); trail != nullptr) {
        trail->SetActive(shown);
    }
}

void FirePowerFollowOperator::ReturnFlame() {
    engine::SceneObject* flame = _targetObject.Get();
    // Emptied before anything else, so a second call finds no flame and cannot recycle the same
    // object twice.
    _targetObject = nullptr;
    if (flame == nullptr) {
        return;
    }
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr && FollowSession() != nullptr) {
        pools->RecycleDecoratorSkill(BubbleDecorator::FirePower, flame);
    } else {
        engine::Object::Destroy(flame);
    }
}

// Stops the flight first, then the swelling, and restores scale and trail so that the flame is
// returned in its resting state. The semaphore is not touched here, since a cancel has its result
// completed elsewhere.
void FirePowerFollowOperator::OnCanceled() {
    _animation.Kill();
    _decorator->Cancel();
    if (engine::SceneObject* flame = _targetObject.Get(); flame != nullptr) {
        engine::Tweens::Kill(flame);
        flame->localScale = {1, 1, 1};
        ShowTrail(false);
    }
    ReturnFlame();
}

void FirePowerFollowOperator::Destroy() { _decorator->Recycle(false); }

// Mesh.

BubbleComponent* MeshFollowOperator::GetTarget(const BubbleTable& table) {
    // Asks the table for one random bubble that has a plain colour or carries fire power. An empty
    // pick means nothing is left to aim at.
    std::vector<BubbleComponent*> picked = table.RandomBubbleImpl(1, [](const BubbleComponent& b) {
        return BubbleColorExtension::SimpleColorBubble(b.ColorType) || b.ContainsDecorator(BubbleDecorator::FirePower);
    });
    return picked.empty() ? nullptr : picked.front();
}

void MeshFollowOperator::StartShownAnimation(play::Session& /*session*/, BubbleComponent& component,
                                             std::function<void()> completed) {
    _targetId = component.ID;
    ObjectPoolManager* pools = EffectsContext::PoolManager();
    engine::SceneObject* net = pools != nullptr ? pools->RetrieveAttachSkill(BubbleAttachment::MESH) : nullptr;
    _targetObject = net;
    PlaceAt(net, component);
    // Without a net this calls back at once, and OnEverythingReady then ends the skill with a sync
    // and no strike.
    Swell(net, std::move(completed));
}

void MeshFollowOperator::OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                                           std::shared_ptr<SyncSemaphore> semaphore) {
    // Unlike fire power, the net chooses its target and leaves without a further delay.
    BubbleComponent* target = GetTarget(session.DataSet());
    if (target == nullptr || _targetObject.Get() == nullptr) {
        ReturnNet();
        semaphore->Sync();
        return;
    }
    FlyToBoom(session, *target, transaction, std::move(semaphore));
}

void MeshFollowOperator::FlyToBoom(play::Session& session, BubbleComponent& target, LoopTransaction& transaction,
                                   std::shared_ptr<SyncSemaphore> semaphore) {
    LoopManager& loop = LoopManager::Instance();
    loop.MarkAttackTarget(target.ID);
    // The net strikes the ring around its target as well, so those cells are marked too.
    for (int near : BubbleExtension::GetNeighbors(target)) {
        loop.MarkAttackTarget(near);
    }
    _animation.Kill();
    engine::Handle<engine::SceneObject> net = _targetObject;
    engine::Handle<BubbleComponent> aimed(&target);
    // Kept as a number because the landing needs the cell even when the bubble in it is gone.
    const int cell = target.ID;
    // Held by its own callbacks: nothing else keeps a released skill alive during its flight.
    std::shared_ptr<LoopStateFollowOperator> self = shared_from_this();
    LoopTransaction* releasing = &transaction;
    _animation = UIPathAnimators::DoArcPath(
        net.Get(), session.BoardComponent(), _targetId, cell,
        [this, self, net](float p) {
            if (Continued()) {
                if (engine::SceneObject* object = net.Get(); object != nullptr) {
                    const float scale = FirePowerFollowOperator::ScaleAt(p);
                    object->localScale = {scale, scale, scale};
                }
            }
        },
        [this, self, aimed, cell, releasing, semaphore] {
            play::Session* play = FollowSession();
            if (!Continued() || play == nullptr) {
                return;
            }
            // Only a lost target leads to another flight; a target still hanging goes straight on
            // to the strike.
            if (!Hanging(aimed.Get())) {
                if (BubbleComponent* next = GetTarget(play->DataSet()); next != nullptr) {
                    FlyToBoom(*play, *next, *releasing, semaphore);
                    return;
                }
            }
            // A vanished target with nothing left to fly to: the net still strikes around its cell.
            Strike(cell, *releasing, semaphore);
        });
}

void MeshFollowOperator::Strike(int cell, LoopTransaction& transaction,
                                const std::shared_ptr<SyncSemaphore>& semaphore) {
    ReturnNet();
    // The play may have ended by now. Nothing is committed then, but the semaphore below is still
    // synced.
    const BubbleTable* table = FollowSession() != nullptr ? &FollowSession()->DataSet() : nullptr;
    if (table != nullptr) {
        if (BubbleComponent* target = table->GetBubble(cell); target != nullptr) {
            transaction.CommitBoom(target, 0, Eliminate::SkillMesh);
        }
        VibratorHelper::Haptic(VibratorHelper::HapticMode::Medium);
        ShakeManager::ShakeScreen(0, 0);
        // The neighbours are worked out from the cell's row and column, because there may be no
        // bubble left in the middle to ask.
        for (int near : BubbleExtension::GetNeighbors(CellExtension::Row(cell), CellExtension::Column(cell))) {
            if (BubbleComponent* bubble = table->GetBubble(near); bubble != nullptr) {
                transaction.CommitBoom(bubble, 0, Eliminate::SkillMesh);
            }
        }
    }
    semaphore->Sync();
}

void MeshFollowOperator::ReturnNet() {
    engine::SceneObject* net = _targetObject.Get();
    _targetObject = nullptr;
    if (net == nullptr) {
        return;
    }
    // Every way out passes through here, including a cancel during the swelling. The tween has to
    // stop before the scale is reset, or it would go on changing a net that is back in the pool.
    engine::Tweens::Kill(net);
    net->localScale = {1, 1, 1};
    if (ObjectPoolManager* pools = EffectsContext::PoolManager(); pools != nullptr && FollowSession() != nullptr) {
        pools->RecycleAttachSkill(BubbleAttachment::MESH, net);
    } else {
        engine::Object::Destroy(net);
    }
}

void MeshFollowOperator::OnCanceled() {
    // The flight is stopped first, so it no longer moves a net that is being returned.
    _animation.Kill();
    ReturnNet();
}

} // namespace game
