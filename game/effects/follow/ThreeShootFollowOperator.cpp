/*
 * Bursts the held bubble at its release and strikes random simple-coloured bubbles with beams.
 * OnEverythingReady picks the targets, lays out the beams and starts the coroutine StartKilled,
 * which waits in turn for the hit effects, the bursts and the cleanup. Beams and hit effects stay
 * listed in two member vectors until they are returned, so OnCanceled can take them back at
 * whatever stage the run has reached. The semaphore is synced once the bursts are handed to the
 * transaction, before the hit effects are gone.
 */
#include "game/effects/follow/ThreeShootFollowOperator.h"

#include "engine/scene/SceneObject.h"
#include "game/effects/EffectsContext.h"
#include "game/effects/follow/FollowSession.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/field/FieldServices.h"
#include "game/field/board/BubbleTable.h"
#include "game/field/board/FieldContext.h"
#include "game/field/board/RoundResult.h"
#include "game/field/board/TableAlgorithm.h"
#include "game/field/cascade/Chain.h"
#include "game/field/cascade/LoopManager.h"
#include "game/field/cascade/LoopTransaction.h"
#include "game/field/kinds/SpecialKinds.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/hub/ShakeManager.h"
#include "game/foundation/hub/VibratorHelper.h"
#include "game/foundation/signals/SyncSemaphore.h"
#include "game/foundation/timers/Handler.h"
#include "game/play/session/Session.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace game {

namespace {

constexpr BubbleColor Kind = BubbleColor::THREE_SHOOTS;

/// Back to the pool, or destroyed when the pool is out of reach.
void Return(ObjectPoolManager* pool, bool killed, engine::SceneObject* object) {
    // Beams and hit effects share one Kind but are recycled by different calls, so `killed` must
    // match the way the object was retrieved.
    if (pool == nullptr) {
        engine::Object::Destroy(object);
    } else if (killed) {
        pool->RecycleBubbleKilled(Kind, object);
    } else {
        pool->RecycleBubbleSkill(Kind, object);
    }
}

void ReturnAll(ObjectPoolManager* pool, bool killed, std::vector<engine::Handle<engine::SceneObject>>& objects) {
    // The list is emptied before anything is returned, so a second call finds nothing and no
    // object goes back twice.
    std::vector<engine::Handle<engine::SceneObject>> taken = std::exchange(objects, {});
    for (const auto& handle : taken) {
        if (engine::SceneObject* object = handle.Get(); object != nullptr) {
            Return(pool, killed, object);
        }
    }
}

} // namespace

// A beam at rotation 0 points straight up, hence the negated dx and the swapped arguments of
// atan2. A target straight to the right (dx = 1, dy = 0) gives atan2(-1, 0), or -90 degrees; one
// straight to the left gives 90. Equal points have no direction and give 0.
float ThreeShootFollowOperator::BeamAngle(engine::Vector3 from, engine::Vector3 to) noexcept {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0 && dy == 0) {
        return 0;
    }
    return std::atan2(-dx, dy) * 180.0f / std::numbers::pi_v<float>;
}

void ThreeShootFollowOperator::StartShownAnimation(play::Session& /*session*/, BubbleComponent& component,
                                                   std::function<void()> completed) {
    // The cast gives nullptr for another kind of bubble; the release then fires from _origin,
    // which is taken from the component itself.
    _bubbleComponent = dynamic_cast<ThreeShootBubble*>(&component);
    _origin = component.WorldPosition();
    Components::Handler::Delay(ShowSeconds, std::move(completed));
}

void ThreeShootFollowOperator::OnEverythingReady(play::Session& session, LoopTransaction& transaction,
                                                 std::shared_ptr<SyncSemaphore> semaphore) {
    // The held bubble bursts for good: it scores and goes back to its pool.
    engine::Vector3 origin = _origin;
    if (ThreeShootBubble* held = _bubbleComponent.Get(); held != nullptr) {
        // Read before Trigger, after which the bubble is no longer relied on for its position.
        origin = held->WorldPosition();
        held->Trigger();
    }
    _bubbleComponent.Reset();

    // The first predicate admits simple colours only, the second admits everything. The loop below
    // copes with fewer than TargetCount results and with null entries.
    const std::vector<BubbleComponent*> targets = session.DataSet().RandomBubbleImpl(
        TargetCount, [](const BubbleComponent& b) { return BubbleColorExtension::SimpleColorBubble(b.ColorType); },
        [](const BubbleComponent&) { return true; });
    ShakeManager::ShakeScreen(0, 0);

    ObjectPoolManager* pool = EffectsContext::PoolManager();
    std::vector<engine::Vector3> positions;
    std::vector<engine::Handle<BubbleComponent>> bubbles;
    for (BubbleComponent* target : targets) {
        // Held as handles because the strike comes 0.15 + 0.03 = 0.18 s later, when a target may
        // no longer exist. A null target leaves an empty handle, which the strike loop skips.
        bubbles.emplace_back(target);
        if (target == nullptr) {
            continue;
        }
        LoopManager::Instance().MarkAttackTarget(target->ID);
        const engine::Vector3 at = target->WorldPosition();
        // Recorded before the beam is retrieved, so a target that gets no beam still gets its hit
        // effect and its strike.
        positions.push_back(at);
        engine::SceneObject* beam = pool != nullptr ? pool->RetrieveBubbleSkill(Kind) : nullptr;
        if (beam == nullptr) {
            continue;
        }
        const float dx = at.x - origin.x;
        const float dy = at.y - origin.y;
        beam->SetRotationZ(BeamAngle(origin, at));
        // Only the long axis is stretched: a target 6 to the right and 8 up is 10 units away, and
        // 10 / 5 gives scale 2.
        beam->localScale = {1, BeamScale(std::sqrt(dx * dx + dy * dy)), 1};
        beam->SetPosition(origin);
        _skillObjects.emplace_back(beam);
    }
    // The coroutine owns a shared pointer, which keeps the operator alive across the waits. The
    // transaction goes in as a plain pointer and must still exist when the strike runs.
    auto self = std::static_pointer_cast<ThreeShootFollowOperator>(shared_from_this());
    session.StartCoroutine(
        StartKilled(std::move(self), &transaction, std::move(positions), std::move(bubbles), std::move(semaphore)));
}

engine::Routine ThreeShootFollowOperator::StartKilled(std::shared_ptr<ThreeShootFollowOperator> self,
                                                      LoopTransaction* transaction,
                                                      std::vector<engine::Vector3> positions,
                                                      std::vector<engine::Handle<BubbleComponent>> bubbles,
                                                      std::shared_ptr<SyncSemaphore> semaphore) {
    co_yield engine::WaitForSeconds{HitSeconds};
    // Asked again after every wait. When it fails, the coroutine ends without syncing the
    // semaphore and leaves the listed objects for OnCanceled to return.
    if (!self->Continued()) {
        co_return;
    }
    VibratorHelper::VibrateOneByOne(VibratorHelper::HapticMode::Medium, 3);
    PlaySound(SoundId::ThreeShootsKilled);
    if (ObjectPoolManager* pool = EffectsContext::PoolManager(); pool != nullptr) {
        // These are the positions from the release, so the hits appear at the ends of the beams
        // even if a bubble has moved since.
        for (const engine::Vector3& at : positions) {
            if (engine::SceneObject* hit = pool->RetrieveBubbleKilled(Kind); hit != nullptr) {
                hit->SetPosition(at);
                self->_killedObjects.emplace_back(hit);
            }
        }
    }

    co_yield engine::WaitForSeconds{StrikeSeconds};
    if (!self->Continued()) {
        co_return;
    }
    // The pool manager is fetched anew after a wait; a null one makes the beams be destroyed
    // instead of pooled.
    self->RecycleSkillObjects(EffectsContext::PoolManager());
    const BubbleTable* table = FieldContext::CurrentTable();
    // The conditions are tested bubble by bubble because an earlier strike may change a later
    // target, for example when two targets belong to the same colour group.
    for (const auto& handle : bubbles) {
        BubbleComponent* bubble = handle.Get();
        // Gone, burst or moved on by now: nothing to strike.
        if (bubble == nullptr || bubble->State != BubbleState::HANG || table == nullptr ||
            table->GetBubble(bubble->ID) != bubble || transaction->BelowChain().IsCompleted()) {
            continue;
        }
        const int colour = BubbleColorExtension::Value(bubble->ColorType);
        LoopTransaction::Rings ring;
        // The colour is checked again since it may have changed after the choice. A bubble that is
        // no longer simple, or has no match result, is struck with an empty ring.
        if (BubbleColorExtension::SimpleColorBubble(bubble->ColorType)) {
            if (std::unique_ptr<Algorithm::RoundResult> match =
                    Algorithm::TableAlgorithm::CalculateSingNodeColor(bubble->ID, colour, Eliminate::None)) {
                // The rings are moved out first, as the result object is given away on the next
                // line.
                ring = match->TakeRings();
                Algorithm::RoundResult::Recycle(std::move(match));
            }
        }
        transaction->LoopBoomMayNewChain(bubble, colour, Eliminate::SkillLightning, std::move(ring));
    }
    // Synced outside the loop, so the single count is released even when no target was left to
    // strike.
    semaphore->Sync();

    // This last wait only keeps the hit effects visible; the semaphore is no longer held up by it.
    co_yield engine::WaitForSeconds{KilledSeconds};
    if (self->Continued()) {
        self->RecycleKilledObjects(EffectsContext::PoolManager());
    }
}

void ThreeShootFollowOperator::RecycleSkillObjects(ObjectPoolManager* pool) { ReturnAll(pool, false, _skillObjects); }

void ThreeShootFollowOperator::RecycleKilledObjects(ObjectPoolManager* pool) { ReturnAll(pool, true, _killedObjects); }

void ThreeShootFollowOperator::OnCanceled() {
    // With a session the effects go back to the pool manager. Without one, the nullptr passed
    // below makes both lists be destroyed, and the held bubble is not touched.
    if (FollowSession() != nullptr) {
        // Off the grid and out of the table: the level reset would not find it.
        if (ThreeShootBubble* held = _bubbleComponent.Get(); held != nullptr && held->gameObject() != nullptr) {
            engine::Object::Destroy(held->gameObject());
        }
        _bubbleComponent.Reset();
        ObjectPoolManager* pool = EffectsContext::PoolManager();
        RecycleSkillObjects(pool);
        RecycleKilledObjects(pool);
        return;
    }
    RecycleSkillObjects(nullptr);
    RecycleKilledObjects(nullptr);
}

} // namespace game
